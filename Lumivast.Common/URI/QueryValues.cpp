/*
 * Converts between an ordered key/value map and query string text. Writing escapes keys and values
 * first and joins them with the separators afterwards; reading splits first and unescapes
 * afterwards, so separator characters inside a value survive the round trip. The QUrl functions
 * are thin layers over these two paths and exchange the query in encoded form.
 */
#include "Lumivast.Common/URI/QueryValues.h"

#include <QStringList>

namespace Lumivast::Common::URI {

QueryValues::QueryValues(const Base& values)
    : Base(values)
{
}

QString QueryValues::Escape(const QString& s)
{
    if (s.isNull())
        return QStringLiteral("");
    // Qt's default keeps exactly the unreserved set of RFC 3986 and writes upper-case codes.
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

QString QueryValues::Unescape(const QString& s)
{
    if (s.isNull())
        return QStringLiteral("");
    return QUrl::fromPercentEncoding(s.toUtf8());
}

QString QueryValues::ToString() const
{
    QStringList parts;
    for (const auto& [key, value] : *this) {
        // isEmpty() holds for null as well as empty values, so with the flag off both are written
        // as "b=".
        if (value.isEmpty() && UseKeyOnlyForEmptyValue)
            parts.append(Escape(key));
        else
            parts.append(Escape(key) + _keyValueSeparator + Escape(value));
    }
    return parts.isEmpty() ? QStringLiteral("") : parts.join(_keyValuePairSeparator);
}

void QueryValues::AppendTo(QUrl& builder) const
{
    // A decoded query could turn an escaped "%26" into a real separator, hence the encoded form.
    const QString present = builder.query(QUrl::FullyEncoded);
    if (present.isEmpty())
        builder.setQuery(ToString(), QUrl::StrictMode);
    else
        builder.setQuery(present + _keyValuePairSeparator + ToString(), QUrl::StrictMode);
}

QueryValues QueryValues::FromUri(const QUrl& uri) const
{
    if (!uri.hasQuery())
        return FromUriQuery(QStringLiteral(""));
    return FromUriQuery(QStringLiteral("?") + uri.query(QUrl::FullyEncoded));
}

QueryValues QueryValues::FromUriQuery(const QString& query) const
{
    QueryValues result;
    if (query.isNull())
        return result;
    QString rest = query;
    if (!_pathQuerySeparator.isEmpty() && rest.startsWith(_pathQuerySeparator, Qt::CaseSensitive))
        rest = rest.mid(_pathQuerySeparator.size());
    // Splitting before unescaping keeps "a=1%262" one piece, with the value "1&2".
    const QStringList pieces = rest.split(_keyValuePairSeparator, Qt::SkipEmptyParts, Qt::CaseSensitive);
    for (const QString& piece : pieces) {
        // Searching for an empty separator would match at position 0 and leave each key empty, so
        // it counts as not found. For "a=b=c" the result is 1, giving key "a" and value "b=c".
        const qsizetype at = _keyValueSeparator.isEmpty() ? -1 : piece.indexOf(_keyValueSeparator);
        if (at < 0)
            result.InsertOrAssign(Unescape(piece), QString());
        else
            result.InsertOrAssign(Unescape(piece.left(at)),
                                  Unescape(piece.mid(at + _keyValueSeparator.size())));
    }
    return result;
}

} // namespace Lumivast::Common::URI
