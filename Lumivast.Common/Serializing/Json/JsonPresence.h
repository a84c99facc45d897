#pragma once

#include <QSet>
#include <QString>

namespace Lumivast::Common::Serializing::Json {

//! The keys of a record that were present in the JSON object it was read from, and which of
//! them held null. Keys are the record's own JSON keys, also where the object spelt one in
//! other letter case. Only the record's own members count; nested records are not followed.
class JsonPresence
{
public:
    //! The key was in the object, with a value or null.
    [[nodiscard]] bool Contains(const QString& key) const { return _present.contains(key); }
    //! The key was in the object and held null.
    [[nodiscard]] bool IsNull(const QString& key) const { return _null.contains(key); }
    [[nodiscard]] const QSet<QString>& PresentKeys() const noexcept { return _present; }
    [[nodiscard]] const QSet<QString>& NullKeys() const noexcept { return _null; }
    [[nodiscard]] bool IsEmpty() const noexcept { return _present.isEmpty(); }

    void MarkPresent(const QString& key, bool isNull);
    void Clear();

    friend bool operator==(const JsonPresence&, const JsonPresence&) = default;

private:
    QSet<QString> _present;
    QSet<QString> _null;
};

} // namespace Lumivast::Common::Serializing::Json
