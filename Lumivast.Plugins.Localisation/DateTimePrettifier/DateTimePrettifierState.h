#pragma once

#include <cstdint>

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

//! Whether a category of relative-date texts uses its own key or the one default text.
enum class DateTimePrettifierState : std::int32_t
{
    Translate = 0,
    Default = 1,
};

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
