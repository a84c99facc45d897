#pragma once

#include "Lumivast.EntityModel.Synchronization/Json/DeletedAtContractResolver.h"

namespace Lumivast::EntityModel::Synchronization::Json {

//! The resolver of the engine's JSON client for synchronised rows: the status converter with
//! "ok", "delete" and the property "DeletedAt" (which also recognises "deleted_at").
class SerializationContractResolver final : public DeletedAtContractResolver
{
public:
    static constexpr const char* DeletedAtPropertyName = "DeletedAt";

    SerializationContractResolver()
        : DeletedAtContractResolver(std::make_shared<const SyncStateConverter>(
              QStringLiteral("ok"), QStringLiteral("delete"), QString::fromLatin1(DeletedAtPropertyName)))
    {
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Json
