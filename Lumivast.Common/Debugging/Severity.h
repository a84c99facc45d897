#pragma once

#include <QString>

#include <cstdint>

namespace Lumivast::Common::Debugging {

//! The weight of a log entry. Severities compare by their numbers; a number that is no member
//! is still a valid severity (150 lies between Trace and Debug).
enum class Severity : std::int32_t
{
    Trace = 100,
    Debug = 200,
    Info = 250,
    Warning = 300,
    Error = 400,
};

//! The member's name ("Info"), or the decimal number for a value that is no member ("150").
[[nodiscard]] QString ToString(Severity severity);

} // namespace Lumivast::Common::Debugging
