#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleSynchronizableStatusConstraintsCollection.h"

#include <QString>

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! The four status texts of the engine and ready-made status sets and collections.
class SimpleStatusConstraints
{
public:
    SimpleStatusConstraints() = delete;

    static inline const QString UnmodifiedStatus = QStringLiteral("ok");
    static inline const QString InsertStatus = QStringLiteral("insert");
    static inline const QString UpdateStatus = QStringLiteral("update");
    static inline const QString DeleteStatus = QStringLiteral("delete");

    //! A new set on every call: "ok", "insert", "update", "delete", in this order.
    [[nodiscard]] static std::shared_ptr<SynchronizableStatusSet> BasicInsertUpdateDeleteStatusSet();

    //! The engine's registered constraints collection: the default transitions over "insert",
    //! "update", "delete" and "ok", added in this order.
    [[nodiscard]] static std::shared_ptr<SimpleSynchronizableStatusConstraintsCollection> DefaultCollection();

    //! A new collection over constraints that allow every change between the statuses;
    //! ArgumentNullException("validStatus") for no set.
    [[nodiscard]] static std::shared_ptr<SimpleSynchronizableStatusConstraintsCollection>
    AnyTransitionsCollection(std::shared_ptr<const SynchronizableStatusSet> status);
    //! The same over the statuses copied into a new set.
    [[nodiscard]] static std::shared_ptr<SimpleSynchronizableStatusConstraintsCollection>
    AnyTransitionsCollection(const std::vector<SynchronizableStatus>& status);
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
