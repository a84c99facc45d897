#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizable.h"
#include "Lumivast.EntityModel.Synchronization/Json/SyncStateConverter.h"

#include <concepts>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Json {

//! The converter rule of synchronised rows read from JSON: every record type that implements
//! ISynchronizable gets the given status converter, every other type none (the JSON converter's
//! own rules apply). Immutable.
class DeletedAtContractResolver
{
public:
    explicit DeletedAtContractResolver(std::shared_ptr<const SyncStateConverter> deletedAtToSyncStateConverter)
        : _deletedAtToSyncStateConverter(std::move(deletedAtToSyncStateConverter))
    {
    }
    virtual ~DeletedAtContractResolver() = default;

    //! The status converter for synchronised records, null for any other type.
    template <typename T>
    [[nodiscard]] const SyncStateConverter* ResolveContractConverter() const
    {
        if constexpr (std::derived_from<T, ISynchronizable>)
            return _deletedAtToSyncStateConverter.get();
        else
            return nullptr;
    }

    //! A row read from the object, its status set by the resolved converter when there is one.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Read(const QJsonObject& json) const
    {
        auto target = std::make_shared<T>();
        Common::Serializing::Json::JsonConverter::FromJson(json, *target);
        if (const SyncStateConverter* converter = ResolveContractConverter<T>())
            converter->Apply(*target, json);
        return target;
    }

private:
    std::shared_ptr<const SyncStateConverter> _deletedAtToSyncStateConverter;
};

} // namespace Lumivast::EntityModel::Synchronization::Json
