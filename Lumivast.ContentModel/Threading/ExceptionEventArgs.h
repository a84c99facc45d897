#pragma once

#include "Lumivast.Common/System/ArgumentException.h"

#include <QString>

#include <exception>
#include <utility>

namespace Lumivast::ContentModel::Threading {

//! The failure of a run, handed to the handlers of a failure event.
class ExceptionEventArgs
{
public:
    //! ArgumentNullException("occuredException") for null.
    explicit ExceptionEventArgs(std::exception_ptr occuredException)
        : _occuredException(std::move(occuredException))
    {
        if (!_occuredException)
            throw Common::System::ArgumentNullException(QStringLiteral("occuredException"));
    }

    //! Never null.
    [[nodiscard]] const std::exception_ptr& OccuredException() const noexcept { return _occuredException; }

private:
    std::exception_ptr _occuredException;
};

} // namespace Lumivast::ContentModel::Threading
