/*
 * Fills numbered placeholders with the texts of arguments. Format walks the text once from left to
 * right, copies plain characters and passes each placeholder's argument and format part to
 * ArgumentText. What is inserted is not scanned again, so braces inside an argument stay as they
 * are.
 */
#include "Lumivast.Plugins.Localisation/Framework/TextFormat.h"

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/System/DateTimeOffset.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TimeSpan.h"

#include <QLocale>

namespace Lumivast::Plugins::Localisation::Framework {

using namespace Lumivast::Common;

namespace {

template <typename T>
[[nodiscard]] bool Holds(const QVariant& value)
{
    // Compares exact types; a value that is merely convertible to T does not count.
    return value.metaType() == QMetaType::fromType<T>();
}

[[noreturn]] void ThrowMalformed()
{
    throw System::FormatException(QStringLiteral("Input string was not in a correct format."));
}

} // namespace

QString TextFormat::ArgumentText(const QVariant& argument, const QString& format)
{
    if (!argument.isValid() || argument.isNull())
        return QStringLiteral("");
    if (Holds<System::DateTime>(argument)) {
        const auto dateTime = argument.value<System::DateTime>();
        return format.isEmpty() ? dateTime.ToString() : dateTime.ToString(format);
    }
    if (Holds<System::DateTimeOffset>(argument)) {
        const auto dateTimeOffset = argument.value<System::DateTimeOffset>();
        return format.isEmpty() ? dateTimeOffset.ToString() : dateTimeOffset.ToString(format);
    }
    // A format is ignored for time spans.
    if (Holds<System::TimeSpan>(argument))
        return argument.value<System::TimeSpan>().ToString();
    // The format is not used from here on either: "{0:000}" with the integer 7 gives "7".
    switch (argument.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Writes the fewest digits that read back as the same double, with a point in every
        // locale: 2.5 gives "2.5".
        return QString::number(argument.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return argument.toString();
    }
}

QString TextFormat::Format(const QString& format, const QVariantList& args)
{
    QString text;
    text.reserve(format.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The brace that ends a placeholder never gets here, because the loop jumps past it; one
        // found here must be doubled.
        if (c == QLatin1Char('}')) {
            if (i + 1 < format.size() && format[i + 1] == QLatin1Char('}')) {
                text += c;
                ++i;
                continue;
            }
            ThrowMalformed();
        }
        if (c != QLatin1Char('{')) {
            text += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == QLatin1Char('{')) {
            text += c;
            ++i;
            continue;
        }
        // The first closing brace ends the placeholder, so a format cannot contain one: "{0:dd}}}"
        // is the placeholder "0:dd" followed by a literal brace.
        const qsizetype close = format.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0)
            ThrowMalformed();
        const QString placeholder = format.mid(i + 1, close - i - 1);
        // Only the first colon separates, so "{1:HH:mm}" gives index 1 and the format "HH:mm".
        const qsizetype colon = placeholder.indexOf(QLatin1Char(':'));
        bool ok = false;
        // Spaces around the index are allowed, as in "{ 0 }"; "{}" and "{a}" fail the conversion.
        const int index = (colon < 0 ? placeholder : placeholder.left(colon)).trimmed().toInt(&ok);
        if (!ok || index < 0)
            ThrowMalformed();
        if (index >= args.size())
            throw System::FormatException(QStringLiteral(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list."));
        text += ArgumentText(args[index], colon < 0 ? QString() : placeholder.mid(colon + 1));
        // Moves to the closing brace; the loop's own increment then steps past it.
        i = close;
    }
    return text;
}

} // namespace Lumivast::Plugins::Localisation::Framework
