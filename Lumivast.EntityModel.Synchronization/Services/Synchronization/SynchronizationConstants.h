#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The row-state names of the engine and its constraints collection.
class SynchronizationConstants
{
public:
    SynchronizationConstants() = delete;

    static inline const QString StatusInsert = Implementations::SimpleStatusConstraints::InsertStatus;
    static inline const QString StatusUpdate = Implementations::SimpleStatusConstraints::UpdateStatus;
    static inline const QString StatusDelete = Implementations::SimpleStatusConstraints::DeleteStatus;
    static inline const QString StatusOk = Implementations::SimpleStatusConstraints::UnmodifiedStatus;

    //! A new collection on every call: the default transitions over "insert" (insertion),
    //! "update" (update), "delete" (deletion) and "ok" (unmodified), added in this order.
    [[nodiscard]] static std::shared_ptr<ISynchronizableStatusConstraintsCollection> StatusConstraintsCollection()
    {
        return Implementations::SimpleStatusConstraints::DefaultCollection();
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
