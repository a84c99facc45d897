#pragma once

#include "Lumivast.Common/Date/IDateReferenceSource.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <optional>

namespace Lumivast::Common::Date {

//! A date source that follows a remote clock.
class IRemoteDateReferenceSource : public IDateReferenceSource
{
public:
    //! The estimated remote clock minus the local clock; none until it is known.
    [[nodiscard]] virtual std::optional<System::TimeSpan> DifferenceToRemote() const = 0;
};

} // namespace Lumivast::Common::Date
