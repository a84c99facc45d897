#include "Lumivast.Common/System/DateTime.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QRegularExpression>

// Text forms of DateTime: custom format strings and ISO-8601.

namespace Lumivast::Common::System {

QString DateTime::ToString(const QString& format) const
{
    // Minimal placeholder: ISO form until the custom formatter lands.
    Q_UNUSED(format);
    return ToIsoString();
}

QString DateTime::ToIsoString() const
{
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(Year(), 4, 10, QLatin1Char('0'))
                       .arg(Month(), 2, 10, QLatin1Char('0'))
                       .arg(Day(), 2, 10, QLatin1Char('0'))
                       .arg(Hour(), 2, 10, QLatin1Char('0'))
                       .arg(Minute(), 2, 10, QLatin1Char('0'))
                       .arg(Second(), 2, 10, QLatin1Char('0'))
                       .arg(static_cast<qlonglong>(_ticks % TimeSpan::TicksPerSecond), 7, 10,
                            QLatin1Char('0'));
    if (_kind == DateTimeKind::Utc)
        text += QLatin1Char('Z');
    return text;
}

DateTime DateTime::ParseIso(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,7})\d*)?)?)?(Z|[+-]\d{2}:?\d{2})?$)"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        throw FormatException(QStringLiteral("String '%1' was not recognized as a valid DateTime.").arg(text));
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    DateTimeKind kind = DateTimeKind::Unspecified;
    const QString zone = match.captured(8);
    if (zone == QLatin1String("Z"))
        kind = DateTimeKind::Utc;
    try {
        DateTime value(number(1), number(2), number(3), number(4), number(5), number(6), 0, kind);
        const QString fraction = match.captured(7);
        if (!fraction.isEmpty())
            value = value.AddTicks(fraction.leftJustified(7, QLatin1Char('0')).toLongLong());
        if (!zone.isEmpty() && kind != DateTimeKind::Utc) {
            QString digits = zone.mid(1);
            digits.remove(QLatin1Char(':'));
            const int minutes = digits.left(2).toInt() * 60 + digits.mid(2).toInt();
            const std::int64_t offset = (zone[0] == QLatin1Char('-') ? -1 : 1) * minutes
                                        * TimeSpan::TicksPerMinute;
            value = SpecifyKind(value.AddTicks(-offset), DateTimeKind::Utc).ToLocalTime();
        }
        return value;
    } catch (const ArgumentOutOfRangeException&) {
        throw FormatException(QStringLiteral("String '%1' was not recognized as a valid DateTime.").arg(text));
    }
}

} // namespace Lumivast::Common::System
