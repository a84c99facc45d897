#include "Lumivast.Common/Serializing/detail/JsonDocumentText.h"

#include <QByteArrayView>
#include <QList>

namespace Lumivast::Common::Serializing::detail {

namespace {

constexpr QByteArrayView RawMark("\xEF\xBB\xBF");
constexpr QByteArrayView EscapedMark("\\ufeff");

} // namespace

QJsonDocument ParseJsonDocument(const QByteArray& text, QJsonParseError& error)
{
    // A mark that opens the document is its byte-order mark, which the parser skips as it should.
    const qsizetype lead = text.startsWith(RawMark) ? RawMark.size() : 0;
    qsizetype found = text.indexOf(RawMark, lead);
    if (found < 0)
        return QJsonDocument::fromJson(text, &error);

    // In valid UTF-8 these three bytes are U+FEFF and nothing else, so a byte search finds them.
    QList<qsizetype> marks;
    QByteArray escaped;
    escaped.reserve(text.size() + 8);
    qsizetype from = 0;
    for (; found >= 0; found = text.indexOf(RawMark, from)) {
        escaped.append(QByteArrayView(text).sliced(from, found - from)).append(EscapedMark);
        marks.append(found);
        from = found + RawMark.size();
    }
    escaped.append(QByteArrayView(text).sliced(from));

    QJsonDocument document = QJsonDocument::fromJson(escaped, &error);
    if (error.error != QJsonParseError::NoError) {
        // Back from the escaped text to the caller's: each escape before the offset is three
        // bytes longer than the mark it stands for; an offset inside one points at its mark.
        const qsizetype growth = EscapedMark.size() - RawMark.size();
        const qsizetype at = error.offset;
        qsizetype offset = at - marks.size() * growth;
        for (qsizetype i = 0; i < marks.size(); ++i) {
            const qsizetype start = marks[i] + i * growth;
            if (at < start + EscapedMark.size()) {
                offset = at < start ? at - i * growth : marks[i];
                break;
            }
        }
        error.offset = int(offset);
    }
    return document;
}

} // namespace Lumivast::Common::Serializing::detail
