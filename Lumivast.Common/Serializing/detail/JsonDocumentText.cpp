#include "Lumivast.Common/Serializing/detail/JsonDocumentText.h"

#include <QByteArrayView>
#include <QList>

#include <cstring>

namespace Lumivast::Common::Serializing::detail {

namespace {

constexpr QByteArrayView RawMark("\xEF\xBB\xBF");
constexpr QByteArrayView EscapedMark("\\ufeff");

//! The offset of the next raw U+FEFF at or after `from`, or -1. In valid UTF-8 these three bytes
//! are U+FEFF and nothing else, so a byte search finds them; its first byte opens only characters
//! from U+F000 on, rare in any text, so a search for that byte (memchr, many times faster than a
//! search for the three) does nearly all the work.
qsizetype FindMark(QByteArrayView text, qsizetype from)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin + from; at < end;) {
        const auto* lead = static_cast<const char*>(std::memchr(at, RawMark[0], std::size_t(end - at)));
        if (!lead)
            return -1;
        if (QByteArrayView(lead, end - lead).startsWith(RawMark))
            return lead - begin;
        at = lead + 1;
    }
    return -1;
}

} // namespace

QJsonDocument ParseJsonDocument(const QByteArray& text, QJsonParseError& error)
{
    // A mark that opens the document is its byte-order mark, which the parser skips as it should.
    const qsizetype lead = text.startsWith(RawMark) ? RawMark.size() : 0;
    qsizetype found = FindMark(text, lead);
    if (found < 0)
        return QJsonDocument::fromJson(text, &error);

    QList<qsizetype> marks;
    QByteArray escaped;
    escaped.reserve(text.size() + 8);
    qsizetype from = 0;
    for (; found >= 0; found = FindMark(text, from)) {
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
