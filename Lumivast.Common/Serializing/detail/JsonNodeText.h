#pragma once

#include "Lumivast.Common/Serializing/JsonSerializerSettings.h"
#include "Lumivast.Common/Serializing/ValueNode.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace Lumivast::Common::Serializing::detail {

//! Compact JSON text of a node tree, members in their order; type names where `handling` asks.
[[nodiscard]] QByteArray WriteJsonText(const ValueNode& node, TypeNameHandling handling);
//! The node tree of a JSON text (any JSON value at the top). "$type" becomes the TypeName; an
//! object of "$type" and "$values" becomes an array. Throws JsonReaderException for malformed text.
[[nodiscard]] ValueNode ReadJsonText(const QString& text);
//! The node tree of a parsed JSON value.
[[nodiscard]] ValueNode NodeFromJson(const QJsonValue& value);

} // namespace Lumivast::Common::Serializing::detail
