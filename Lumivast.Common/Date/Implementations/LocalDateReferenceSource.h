#pragma once

#include "Lumivast.Common/Date/IDateReferenceSource.h"

namespace Lumivast::Common::Date::Implementations {

//! "Now" from the local clock. Stateless; safe from any thread.
class LocalDateReferenceSource : public IDateReferenceSource
{
public:
    //! The local date and time with the local offset.
    [[nodiscard]] System::DateTimeOffset Now() const override;
};

} // namespace Lumivast::Common::Date::Implementations
