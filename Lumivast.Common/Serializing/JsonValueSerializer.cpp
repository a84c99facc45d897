/*
 * Supplies the JSON steps of the value serializer. The settings become a context that steers the
 * conversion between C++ values and ValueNode trees, and the detail functions turn those trees
 * into JSON text and back. Without settings, no type names are written or checked, and records
 * already held by members are filled in place.
 */
#include "Lumivast.Common/Serializing/JsonValueSerializer.h"

#include "Lumivast.Common/Serializing/JsonException.h"
#include "Lumivast.Common/Serializing/detail/JsonNodeText.h"

namespace Lumivast::Common::Serializing {

JsonValueSerializer::JsonValueSerializer()
{
    JsonSerializerSettings settings;
    settings.TypeNameHandling = TypeNameHandling::All;
    settings.ObjectCreationHandling = ObjectCreationHandling::Auto;
    _settings = std::move(settings);
}

ValueWriteContext JsonValueSerializer::WriteContext() const
{
    ValueWriteContext context;
    if (_settings) {
        context.Registry = &_settings->AllowedTypes;
    }
    return context;
}

ValueReadContext JsonValueSerializer::ReadContext() const
{
    ValueReadContext context;
    if (_settings) {
        // The context only borrows the registry inside _settings, so the settings must stay
        // unchanged for as long as the context is in use.
        context.Registry = &_settings->AllowedTypes;
        context.CheckTypeNames = _settings->TypeNameHandling != TypeNameHandling::None;
        context.ReuseExistingObjects = _settings->ObjectCreationHandling != ObjectCreationHandling::Replace;
    }
    return context;
}

QString JsonValueSerializer::WriteText(const ValueNode& node) const
{
    const TypeNameHandling handling = _settings ? _settings->TypeNameHandling : TypeNameHandling::None;
    return QString::fromUtf8(detail::WriteJsonText(node, handling));
}

ValueNode JsonValueSerializer::ReadText(const QString& text, const QString&) const
{
    return detail::ReadJsonText(text);
}

void JsonValueSerializer::ThrowReadFailure(std::exception_ptr inner) const
{
    throw JsonSerializationException(System::ExceptionMessage(inner), inner);
}

} // namespace Lumivast::Common::Serializing
