/*
 * Turns the stored text of a boolean setting into a value. Once trimmed, the text has to be the
 * word true or false; "1", "yes" and an empty text throw and do not give the default.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/BoolAppSettingKey.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

BoolAppSettingKey::BoolAppSettingKey(QString key, bool defaultValue)
    : AppSettingKey(std::move(key), QVariant(defaultValue))
{
}

QVariant BoolAppSettingKey::Parse(const QString& value) const
{
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return QVariant(true);
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return QVariant(false);
    // The message quotes the text before trimming, so surrounding blanks stay visible.
    throw Common::System::FormatException(
        QStringLiteral("String '%1' was not recognized as a valid Boolean.").arg(value));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
