#pragma once

#include "Lumivast.Common/System/Exception.h"

#include <vector>

namespace Lumivast::Common::System {

//! Several failures of one operation, in order. `InnerException()` is the first of them.
class AggregateException : public Exception
{
public:
    explicit AggregateException(std::vector<std::exception_ptr> innerExceptions);
    AggregateException(QString message, std::vector<std::exception_ptr> innerExceptions);

    [[nodiscard]] const std::vector<std::exception_ptr>& InnerExceptions() const noexcept
    {
        return _innerExceptions;
    }
    //! A new aggregate whose inner failures are these with nested aggregates replaced by their
    //! inner failures, recursively.
    [[nodiscard]] AggregateException Flatten() const;

    //! The message followed by " (inner message)" for each inner failure.
    [[nodiscard]] QString Message() const override;
    [[nodiscard]] QString FullText() const override;

protected:
    [[nodiscard]] QString DefaultMessage() const override;

private:
    std::vector<std::exception_ptr> _innerExceptions;
};

} // namespace Lumivast::Common::System
