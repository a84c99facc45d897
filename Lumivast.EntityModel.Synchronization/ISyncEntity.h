#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizable.h"

#include "Lumivast.Common/ObjectModel/IIdentifiable.h"

#include <QUuid>

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Lumivast::EntityModel::Synchronization {

//! A synchronised record with an identifier of type Key and a version of type Version: it
//! implements ISynchronizable and has the public data members `Id` and `Version`. Records keep
//! these as data members (their table and JSON mappings describe them), so the generic contract
//! is a concept rather than a base class.
template <typename T, typename Key, typename VersionType>
concept SynchronizableRecord = std::derived_from<T, ISynchronizable> && Common::ObjectModel::IdentifiableBy<T, Key>
    && requires(const T& record) {
           { record.Version } -> std::convertible_to<VersionType>;
       };

//! The synchronised records of the engine: a GUID key and a 64-bit signed version.
template <typename T>
concept ISyncEntity = SynchronizableRecord<T, QUuid, std::int64_t>;

} // namespace Lumivast::EntityModel::Synchronization
