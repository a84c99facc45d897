#pragma once

#include "Lumivast.Common/System/DateTimeOffset.h"

namespace Lumivast::Common::Date {

//! Answers "now" for code that must not read the clock itself, so the clock can be corrected
//! or shifted behind one interface.
class IDateReferenceSource
{
public:
    virtual ~IDateReferenceSource() = default;

    //! The current date and time with its offset from UTC.
    [[nodiscard]] virtual System::DateTimeOffset Now() const = 0;

protected:
    IDateReferenceSource() = default;
    IDateReferenceSource(const IDateReferenceSource&) = default;
    IDateReferenceSource& operator=(const IDateReferenceSource&) = default;
};

} // namespace Lumivast::Common::Date
