/*
 * Looks the key up through the binder carried in the converter parameter; the target type and
 * culture passed in have no effect on the text.
 */
#include "Lumivast.Plugins.Localisation/Converters/TranslateTextConverter.h"

namespace Lumivast::Plugins::Localisation::Converters {

QString TranslateTextConverter::Convert(const QString& value, QMetaType /*targetType*/, const QVariant& parameter,
                                        const QLocale& /*culture*/) const
{
    if (const auto binder = LanguageBinderOf(parameter))
        return binder->GetText(value);
    return QString();
}

} // namespace Lumivast::Plugins::Localisation::Converters
