/*
 * Loads a whole text file into memory and cuts it into lines, checking the path, then existence,
 * then access, so that each failure has its own exception.
 */
#include "Lumivast.Common/Parser/FixedWidthParser.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QFile>
#include <QFileInfo>

namespace Lumivast::Common::Parser {

QStringList FixedWidthParser::ReadAllLines(const QString& path)
{
    if (path.trimmed().isEmpty())
        throw System::ArgumentNullException(QStringLiteral("path"));
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw System::FileNotFoundException(QStringLiteral("Could not find file '%1'.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw System::IOException(QStringLiteral("Could not read file '%1': %2").arg(path, file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    // A byte-order mark left in the text would shift the fields of the first line by one
    // character.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF must count as one end, or each such line would be followed by an empty one:
        // "A\r\n\nB" gives "A", "" and "B".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

} // namespace Lumivast::Common::Parser
