#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Lumivast::Common::Net::Http {

//! One header of a message: its name as first added and its values in order.
struct HttpHeader
{
    QString Name;
    QStringList Values;
};

//! The headers of a request, a response or a body. Names are compared case-insensitively and keep
//! the spelling of their first addition; a header keeps its place when values are added to it, so
//! the headers are listed in the order they were first added. Values go on the wire joined with
//! ", ". A plain value, not synchronised.
//!
//! Names must be protocol tokens and values must not contain CR, LF or NUL, so that no text from
//! outside can start a header or a message of its own.
class HttpHeaders
{
public:
    using const_iterator = std::vector<HttpHeader>::const_iterator;

    //! Adds the value to the header, creating it when it is missing. Throws FormatException for a
    //! name that is not a token and ArgumentException for a value with a line break or NUL.
    void Add(const QString& name, const QString& value);
    void Add(const QString& name, const QStringList& values);
    //! Removes the header with all of its values; answers whether there was one.
    bool Remove(const QString& name);
    void Clear() noexcept { _headers.clear(); }

    [[nodiscard]] bool Contains(const QString& name) const;
    //! The values of the header; empty when it is missing.
    [[nodiscard]] QStringList GetValues(const QString& name) const;
    //! The values joined with ", " as they are sent; none when the header is missing.
    [[nodiscard]] std::optional<QString> Value(const QString& name) const;

    [[nodiscard]] const std::vector<HttpHeader>& Entries() const noexcept { return _headers; }
    [[nodiscard]] bool IsEmpty() const noexcept { return _headers.empty(); }
    [[nodiscard]] std::size_t Size() const noexcept { return _headers.size(); }
    [[nodiscard]] const_iterator begin() const noexcept { return _headers.begin(); }
    [[nodiscard]] const_iterator end() const noexcept { return _headers.end(); }

    [[nodiscard]] friend bool operator==(const HttpHeaders& left, const HttpHeaders& right)
    {
        if (left._headers.size() != right._headers.size())
            return false;
        for (std::size_t i = 0; i < left._headers.size(); ++i) {
            if (left._headers[i].Name.compare(right._headers[i].Name, Qt::CaseInsensitive) != 0
                || left._headers[i].Values != right._headers[i].Values)
                return false;
        }
        return true;
    }

    //! Whether the text is a non-empty protocol token (the form of header names and methods).
    [[nodiscard]] static bool IsToken(const QString& text) noexcept;

private:
    [[nodiscard]] HttpHeader* Find(const QString& name);
    [[nodiscard]] const HttpHeader* Find(const QString& name) const;

    std::vector<HttpHeader> _headers;
};

} // namespace Lumivast::Common::Net::Http
