/*
 * Parses an integer setting in two stages: a check of the characters, then a conversion with a
 * range check. The stage that fails decides whether a format or an overflow exception is thrown.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/IntAppSettingKey.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <limits>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

IntAppSettingKey::IntAppSettingKey(QString key, qint32 defaultValue)
    : AppSettingKey(std::move(key), QVariant(defaultValue))
{
}

QVariant IntAppSettingKey::Parse(const QString& value) const
{
    const QString text = value.trimmed();
    bool digitsOnly = !text.isEmpty();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // isDigit also accepts digits of other scripts, hence the limit to values below 128. A
        // sign counts only at index 0: "-5" passes, "5-" does not.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'+' || c == u'-')))
            digitsOnly = false;
    }
    if (!digitsOnly || text == QLatin1String("+") || text == QLatin1String("-"))
        throw Common::System::FormatException(
            QStringLiteral("The input string '%1' was not in a correct format.").arg(value));
    bool ok = false;
    // Reading 64 bits lets 2147483648 convert and then fail the range check; a number too long
    // even for that clears ok and throws the same exception.
    const qlonglong parsed = text.toLongLong(&ok);
    if (!ok || parsed < std::numeric_limits<qint32>::min() || parsed > std::numeric_limits<qint32>::max())
        throw Common::System::OverflowException(QStringLiteral("Value was either too large or too small for an Int32."));
    return QVariant(qint32(parsed));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
