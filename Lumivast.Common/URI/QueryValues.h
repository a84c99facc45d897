#pragma once

#include "Lumivast.Common/Collection/OrderedMap.h"

#include <QString>
#include <QUrl>

namespace Lumivast::Common::URI {

//! The parameters of a query string: a map from key to value (a null value is a key without
//! one), enumerated in the order the keys were added, that writes itself as a query string with
//! RFC 3986 escaping and reads one back. Not synchronised.
class QueryValues : public Collection::OrderedMap<QString, QString>
{
public:
    using Base = Collection::OrderedMap<QString, QString>;

    QueryValues() = default;
    //! A copy of the entries of the map.
    explicit QueryValues(const Base& values);

    [[nodiscard]] const QString& KeyValueSeparator() const noexcept { return _keyValueSeparator; }
    void SetKeyValueSeparator(QString value) { _keyValueSeparator = std::move(value); }
    [[nodiscard]] const QString& KeyValuePairSeparator() const noexcept { return _keyValuePairSeparator; }
    void SetKeyValuePairSeparator(QString value) { _keyValuePairSeparator = std::move(value); }
    [[nodiscard]] const QString& PathQuerySeparator() const noexcept { return _pathQuerySeparator; }
    void SetPathQuerySeparator(QString value) { _pathQuerySeparator = std::move(value); }

    //! Writes a key whose value is null or empty as the key alone ("b" instead of "b=").
    bool UseKeyOnlyForEmptyValue = false;

    //! "a=1%202&b=" for {a: "1 2", b: null}: escaped keys and values in map order, without a
    //! leading PathQuerySeparator; the empty text for an empty map.
    [[nodiscard]] QString ToString() const;

    //! The text as a URI data component: the unreserved characters (letters, digits, "-", ".",
    //! "_", "~") stay, every other character becomes the upper-case percent codes of its UTF-8
    //! bytes. A null text gives the empty text.
    [[nodiscard]] static QString Escape(const QString& s);
    //! Decodes every percent code (as UTF-8); "+" stays "+". A null text gives the empty text.
    [[nodiscard]] static QString Unescape(const QString& s);

    //! Sets the query of the address to ToString(), or appends it after KeyValuePairSeparator
    //! when the address has a query already. The query is read and set in its encoded form, so
    //! escapes already in it stay as they are; QUrl keeps the query without its leading "?".
    void AppendTo(QUrl& builder) const;

    //! The parameters of the address's query.
    [[nodiscard]] QueryValues FromUri(const QUrl& uri) const;
    //! The parameters of a query string read with this instance's separators: a leading
    //! PathQuerySeparator removed, split at KeyValuePairSeparator (empty pieces dropped), each
    //! piece split at its first KeyValueSeparator; a piece without one is a key with a null value;
    //! a repeated key keeps its last value. The result has the default separators.
    [[nodiscard]] QueryValues FromUriQuery(const QString& query) const;

private:
    QString _keyValueSeparator = QStringLiteral("=");
    QString _keyValuePairSeparator = QStringLiteral("&");
    QString _pathQuerySeparator = QStringLiteral("?");
};

} // namespace Lumivast::Common::URI
