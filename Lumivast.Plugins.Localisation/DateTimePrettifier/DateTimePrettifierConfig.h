#pragma once

#include "Lumivast.Plugins.Localisation/DateTimePrettifier/PrettyDateTimeTranslationDefaults.h"

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

//! The former name of the process-wide defaults.
class [[deprecated("Use PrettyDateTimeTranslationDefaults")]] DateTimePrettifierConfig
    : public PrettyDateTimeTranslationDefaults
{
};

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
