/*
 * Keeps a list of headers in which a name occurs once, whatever its case. Add checks its input and
 * then merges into the entry that Find returns or appends a new one; the read methods look names
 * up through the same Find. The token check also serves HttpMethod.
 */
#include "Lumivast.Common/Net/Http/HttpHeaders.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <algorithm>

namespace Lumivast::Common::Net::Http {

namespace {

void CheckName(const QString& name)
{
    if (!HttpHeaders::IsToken(name))
        throw System::FormatException(
            QStringLiteral("The header name format is invalid."));
}

void CheckValue(const QString& value)
{
    for (const QChar c : value) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            throw System::ArgumentException(
                QStringLiteral("New-line or NUL characters are not allowed in header values."),
                QStringLiteral("value"));
    }
}

} // namespace

bool HttpHeaders::IsToken(const QString& text) noexcept
{
    if (text.isEmpty())
        return false;
    static const QString separators = QStringLiteral("()<>@,;:\\\"/[]?={} \t");
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        // Accepts 0x21 to 0x7E apart from the separators: X-Trace passes, X Trace and X:Trace
        // fail.
        return c.unicode() > 0x20 && c.unicode() < 0x7F && !separators.contains(c);
    });
}

void HttpHeaders::Add(const QString& name, const QString& value)
{
    Add(name, QStringList{value});
}

void HttpHeaders::Add(const QString& name, const QStringList& values)
{
    // Name and values are all checked before the list is touched, so a bad second value keeps the
    // first one out too.
    CheckName(name);
    for (const QString& value : values)
        CheckValue(value);
    if (HttpHeader* header = Find(name)) {
        header->Values += values;
        return;
    }
    _headers.push_back(HttpHeader{name, values});
}

bool HttpHeaders::Remove(const QString& name)
{
    const auto found = std::find_if(_headers.begin(), _headers.end(), [&](const HttpHeader& h) {
        return h.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == _headers.end())
        return false;
    // One erase is enough because Add never creates a second entry for a name.
    _headers.erase(found);
    return true;
}

bool HttpHeaders::Contains(const QString& name) const
{
    return Find(name) != nullptr;
}

QStringList HttpHeaders::GetValues(const QString& name) const
{
    const HttpHeader* header = Find(name);
    return header ? header->Values : QStringList();
}

std::optional<QString> HttpHeaders::Value(const QString& name) const
{
    const HttpHeader* header = Find(name);
    // A header added with an empty list of values yields an empty text, not nullopt.
    if (!header)
        return std::nullopt;
    return header->Values.join(QStringLiteral(", "));
}

// The pointer goes into the vector, so a later Add or Remove may invalidate it.
HttpHeader* HttpHeaders::Find(const QString& name)
{
    for (HttpHeader& header : _headers) {
        if (header.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &header;
    }
    return nullptr;
}

const HttpHeader* HttpHeaders::Find(const QString& name) const
{
    return const_cast<HttpHeaders*>(this)->Find(name);
}

} // namespace Lumivast::Common::Net::Http
