#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Lumivast::Common::Serializing::detail {

//! The document of a UTF-8 JSON text, as QJsonDocument::fromJson reads it, except that a U+FEFF
//! inside the text stays what it is.
//!
//! Qt's parser takes a U+FEFF that opens a string for a byte-order mark and drops it: a value
//! loses its first character, and a key is filed outside the object's key order, after which
//! lookups miss members of that object. Every raw U+FEFF is therefore handed to the parser as the
//! escape "\ufeff", which means the same inside a string and is as much an error outside one as
//! the raw character is. A byte-order mark that opens the text is skipped, as Qt does.
//! `error.offset` is given in `text`.
[[nodiscard]] QJsonDocument ParseJsonDocument(const QByteArray& text, QJsonParseError& error);

} // namespace Lumivast::Common::Serializing::detail
