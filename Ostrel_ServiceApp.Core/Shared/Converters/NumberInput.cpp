#include "Ostrel_ServiceApp.Core/Shared/Converters/NumberInput.h"

#include <QtNumeric>

#include <algorithm>

namespace Ostrel_ServiceApp::Core::Shared::Converters {

namespace {

bool IsDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

//! The digits of `text` grouped by "." in threes ("1.234.567", the first group one to three
//! digits long); an empty text for anything else.
QString Ungrouped(QStringView text)
{
    const QList<QStringView> groups = text.split(u'.');
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView group = groups[i];
        const bool fits = i == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
        if (!fits || !IsDigits(group))
            return QString();
        digits += group;
    }
    return digits;
}

} // namespace

NumberInput::NumberInput(QObject* parent)
    : QObject(parent)
{
}

NumberInput::Reading NumberInput::Read(QStringView text, int decimals, QStringView unit)
{
    QStringView plain = text.trimmed();
    if (!unit.isEmpty() && plain.endsWith(unit))
        plain = plain.chopped(unit.size()).trimmed();
    if (plain.isEmpty())
        return {ReadingKind::Empty, 0};
    const Reading noNumber{ReadingKind::NoNumber, 0};

    const bool negative = plain.startsWith(u'-');
    if (negative)
        plain = plain.sliced(1);
    QString whole;
    QStringView fraction;
    const qsizetype comma = plain.indexOf(u',');
    const qsizetype dots = plain.count(u'.');
    if (comma >= 0) {
        // The German form: "." only groups the digits before the comma.
        if (plain.indexOf(u',', comma + 1) >= 0)
            return noNumber;
        const QStringView before = plain.first(comma);
        fraction = plain.sliced(comma + 1);
        whole = before.contains(u'.') ? Ungrouped(before) : before.toString();
        if (whole.isEmpty() && !before.isEmpty())
            return noNumber;
    } else if (dots == 1) {
        // No comma, one ".": the decimal point.
        const qsizetype point = plain.indexOf(u'.');
        whole = plain.first(point).toString();
        fraction = plain.sliced(point + 1);
    } else if (dots > 1) {
        whole = Ungrouped(plain);
        if (whole.isEmpty())
            return noNumber;
    } else {
        whole = plain.toString();
    }
    if ((whole.isEmpty() && fraction.isEmpty()) || !IsDigits(whole) || !IsDigits(fraction))
        return noNumber;

    // The digits in the C form, which QString reads whatever the locale; then rounded to the
    // box's digits as the box shows them.
    const QString canonical = (whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' + fraction.toString() + u'0';
    bool ok = false;
    double value = canonical.toDouble(&ok);
    if (!ok || !qIsFinite(value))
        return noNumber;
    value = QString::number(value, 'f', std::max(decimals, 0)).toDouble();
    if (negative && value != 0)
        value = -value;
    return {ReadingKind::Number, value};
}

QVariant NumberInput::read(const QString& text, int decimals, const QString& unit) const
{
    const Reading reading = Read(text, decimals, unit);
    switch (reading.Kind) {
    case ReadingKind::Empty:
        return QVariant();
    case ReadingKind::NoNumber:
        return qQNaN();
    case ReadingKind::Number:
        break;
    }
    return reading.Value;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Converters
