#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/BatchDefaults.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/BaseEntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/detail/WorkerSupport.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SqlStreamedEntityDeleter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SqlStreamedGuardedUpsert.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The system's entity builder: batched guarded writers on the run's synchronisation connection.
//! The inserter is the guarded upsert (999 values per statement, a page of rows per transaction;
//! a row with local changes is not replaced), whose failed batches are written again row by row;
//! the deleter deletes up to 999 keys at a time, only rows that are "ok" or "delete".
template <typename T>
class EntitySynchronisationBuilder final : public Implementations::TaskFunction::BaseEntitySynchronisationBuilder<T>
{
public:
    using Base = Implementations::TaskFunction::BaseEntitySynchronisationBuilder<T>;

    EntitySynchronisationBuilder(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                                 std::vector<typename Base::StepBuilderPtr> stepBuilders)
        : Base(std::move(stepBuilders))
        , _connection(std::move(connection))
    {
    }

protected:
    [[nodiscard]] typename Base::Inserter CreateInserter(const SynchronizationContextPtr& context,
                                                         const SynchronizationParameterPtr& syncParameter) override
    {
        std::weak_ptr<SynchronizationParameter> run = syncParameter;
        return std::make_shared<SqlStreamedGuardedUpsert<T>>(
            _connection, Writer(context),
            [run](const std::shared_ptr<T>& row, std::exception_ptr failure) { OnInsertError(run, row, failure); });
    }

    [[nodiscard]] typename Base::Deleter CreateDeleter(const SynchronizationContextPtr& context,
                                                       const SynchronizationParameterPtr&) override
    {
        return std::make_shared<SqlStreamedEntityDeleter<T>>(Writer(context),
                                                            Common::Sqlite::Utils::Batch::BatchDefaults::DeleteBatchSize);
    }

private:
    //! A row of a failed batch that failed again on its own; the batch's failure is not recorded.
    static void OnInsertError(const std::weak_ptr<SynchronizationParameter>& run, const std::shared_ptr<T>& row,
                              std::exception_ptr failure)
    {
        if (const auto parameter = run.lock())
            parameter->AddException(std::make_exception_ptr(Common::System::AggregateException(
                QStringLiteral("Could not insert or update entity %1.").arg(row->ToString()), {std::move(failure)})));
    }

    //! The guarded writes of T on the builder's connection, with the context's status constraints.
    [[nodiscard]] std::shared_ptr<const EntityManagement::GuardedSyncWriter<T>> Writer(const SynchronizationContextPtr& context) const
    {
        return std::make_shared<const EntityManagement::GuardedSyncWriter<T>>(_connection, context->StatusConstraintsCollection());
    }

    const std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
