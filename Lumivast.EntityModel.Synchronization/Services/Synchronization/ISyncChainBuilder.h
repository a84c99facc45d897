#pragma once

#include "Lumivast.ContentModel/Threading/TaskFunction.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationContext.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationParameter.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationSettings.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>

namespace Lumivast::Common::Sqlite::Database {
class SQLiteAsyncConnectionExt;
}

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The step chain of a synchronisation run.
using SyncChain = ContentModel::Threading::TaskFunction<SynchronizationParameterPtr, SynchronizationParameterPtr>;
using SyncChainPtr = std::shared_ptr<SyncChain>;

//! Composes the steps of a synchronisation run. Long-lived and without run state: every call
//! makes a new chain for one run.
class ISyncChainBuilder
{
public:
    virtual ~ISyncChainBuilder() = default;

    //! The chain of one run over its context and the user's synchronisation connection;
    //! `repairSyncType` is the record type whose repair the run stamps, or none.
    [[nodiscard]] virtual SyncChainPtr
    BuildSynchronizationSteps(const SynchronizationSettings& settings, SynchronizationContextPtr context,
                              std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                              std::optional<std::type_index> repairSyncType) = 0;
    //! "Sync-Step " followed by the step in decimal digits.
    [[nodiscard]] virtual QString GetDescriptionForStep(std::int32_t step) const = 0;

protected:
    ISyncChainBuilder() = default;
    ISyncChainBuilder(const ISyncChainBuilder&) = default;
    ISyncChainBuilder& operator=(const ISyncChainBuilder&) = default;
};

using ISyncChainBuilderPtr = std::shared_ptr<ISyncChainBuilder>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
