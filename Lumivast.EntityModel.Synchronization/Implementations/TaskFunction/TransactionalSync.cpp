/*
 * Runs a whole synchronisation function inside one transaction. Execute begins the transaction,
 * awaits the function, commits, and disposes the transaction on success and failure alike before
 * it returns or rethrows.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/TransactionalSync.h"

#include "Lumivast.Common/SimpleContracts.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

TransactionalSync::TransactionalSync(std::shared_ptr<Transactional::ITransactionable> transactionable,
                                     std::shared_ptr<SyncFunction> syncFunction)
    : _transactionable(std::move(transactionable))
    , _syncFunction(std::move(syncFunction))
{
    Common::SimpleContracts::RequiresNotNull(_transactionable, QStringLiteral("transactionable"));
    Common::SimpleContracts::RequiresNotNull(_syncFunction, QStringLiteral("syncFunction"));
}

QCoro::Task<SynchronizationParameterPtr> TransactionalSync::Execute(SynchronizationParameterPtr parameter,
                                                                   std::stop_token ct,
                                                                   ContentModel::Threading::ProgressSink progress)
{
    // Begun outside the try block: if this fails, there is no transaction to dispose and the
    // exception goes straight to the caller.
    QCoro::Task<std::unique_ptr<Transactional::ITransaction>> begun = _transactionable->BeginTransactionAsync(ct);
    std::unique_ptr<Transactional::ITransaction> tx = co_await std::move(begun);
    std::exception_ptr failure;
    try {
        // The parameter is copied, because the same object is returned at the end; the function's
        // own result is not used.
        QCoro::Task<SynchronizationParameterPtr> ran = _syncFunction->Run(parameter, ct, std::move(progress));
        co_await std::move(ran);
        QCoro::Task<> committed = tx->Commit();
        co_await std::move(committed);
    } catch (...) {
        // Only kept here, since C++ allows no co_await inside a catch handler and Dispose must be
        // awaited before the rethrow. A failed commit takes this path too.
        failure = std::current_exception();
    }
    // Ends an uncommitted transaction as its dispose behaviour says; nothing after a commit.
    QCoro::Task<> disposed = tx->Dispose();
    co_await std::move(disposed);
    if (failure)
        std::rethrow_exception(failure);
    co_return parameter;
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
