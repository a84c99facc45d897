/*
 * Builds a short-lived `PrettyDateTime` per call with no reference time set, so a text that is
 * kept on screen does not move on with the clock until it is asked for again.
 */
#include "Lumivast.Plugins.Localisation/DateTimePrettifier/DateTimeExtensions.h"

#include "Lumivast.Plugins.Localisation/DateTimePrettifier/PrettyDateTime.h"

namespace Lumivast::Plugins::Localisation::DateTimePrettifier {

QString DateTimeExtensions::Prettify(const Common::System::DateTime& timestamp,
                                     std::shared_ptr<Framework::ILanguageBinder> languageBinder)
{
    return PrettyDateTime(timestamp, std::move(languageBinder), PrettyDateTimeTranslationConfiguration()).ToString();
}

} // namespace Lumivast::Plugins::Localisation::DateTimePrettifier
