#pragma once

#include "Lumivast.ContentModel/Threading/TaskFunction.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationParameter.h"
#include "Lumivast.EntityModel/Transactional/ITransactionable.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! Runs a synchronisation function inside one database transaction, committed when the function
//! succeeds. The engine's run does not use it: no transaction spans an entity.
class TransactionalSync final
    : public ContentModel::Threading::TaskFunction<SynchronizationParameterPtr, SynchronizationParameterPtr>
{
public:
    using SyncFunction = ContentModel::Threading::TaskFunction<SynchronizationParameterPtr, SynchronizationParameterPtr>;

    //! ArgumentNullException naming "transactionable", then "syncFunction".
    TransactionalSync(std::shared_ptr<Transactional::ITransactionable> transactionable,
                      std::shared_ptr<SyncFunction> syncFunction);

protected:
    [[nodiscard]] QCoro::Task<SynchronizationParameterPtr> Execute(SynchronizationParameterPtr parameter,
                                                                  std::stop_token ct,
                                                                  ContentModel::Threading::ProgressSink progress) override;

private:
    const std::shared_ptr<Transactional::ITransactionable> _transactionable;
    const std::shared_ptr<SyncFunction> _syncFunction;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
