/*
 * Takes the language binder out of the converter parameter and lets `Prettify` word the value
 * relative to the current time.
 */
#include "Lumivast.Plugins.Localisation/Converters/DateTimeToPrettyStringConverter.h"

#include "Lumivast.Plugins.Localisation/DateTimePrettifier/DateTimeExtensions.h"

namespace Lumivast::Plugins::Localisation::Converters {

QString DateTimeToPrettyStringConverter::Convert(const Common::System::DateTime& value, QMetaType /*targetType*/,
                                                 const QVariant& parameter, const QLocale& /*culture*/) const
{
    // `PrettyDateTime` throws without a binder, so a missing one has to be caught before the call.
    if (const auto binder = LanguageBinderOf(parameter))
        return DateTimePrettifier::DateTimeExtensions::Prettify(value, binder);
    return QStringLiteral("");
}

} // namespace Lumivast::Plugins::Localisation::Converters
