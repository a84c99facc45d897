/*
 * Ends a transaction at most once by guarding one completion flag with a mutex and leaving the
 * database work to the subclass. Commit and Rollback claim the flag first and fail if it is taken,
 * while Dispose and CompleteForDestruction accept a transaction that has already ended.
 */
#include "Lumivast.EntityModel/Transactional/BaseTransaction.h"

#include "Lumivast.EntityModel/Transactional/TransactionCompletedException.h"
#include "Lumivast.Common/System/TypeName.h"

namespace Lumivast::EntityModel::Transactional {

QCoro::Task<> BaseTransaction::Commit()
{
    // This throws inside the coroutine, so a second call reports its failure when the task is
    // awaited, not at the call.
    Complete();
    QCoro::Task<> commit = DoCommit();
    co_await std::move(commit);
}

QCoro::Task<> BaseTransaction::Rollback()
{
    Complete();
    QCoro::Task<> rollback = DoRollback();
    co_await std::move(rollback);
}

QCoro::Task<> BaseTransaction::Dispose()
{
    TransactionDisposeBehaviour behaviour;
    {
        std::lock_guard guard(_lock);
        behaviour = _behaviour.load(std::memory_order_acquire);
        if (_completed)
            co_return;
        _completed = true;
    }
    // The lock is released by now: the coroutine may resume on another thread, and a std::mutex
    // must be unlocked by the thread that locked it.
    QCoro::Task<> end = behaviour == TransactionDisposeBehaviour::Commit ? DoCommit() : DoRollback();
    co_await std::move(end);
}

void BaseTransaction::SetBehaviour(TransactionDisposeBehaviour behaviour)
{
    std::lock_guard guard(_lock);
    _behaviour.store(behaviour, std::memory_order_release);
}

bool BaseTransaction::IsCompleted() const
{
    std::lock_guard guard(_lock);
    return _completed;
}

void BaseTransaction::EnsureNotCompleted() const
{
    std::lock_guard guard(_lock);
    if (_completed)
        ThrowCompleted();
}

std::optional<TransactionDisposeBehaviour> BaseTransaction::CompleteForDestruction() noexcept
{
    std::lock_guard guard(_lock);
    if (_completed)
        return std::nullopt;
    _completed = true;
    return _behaviour.load(std::memory_order_acquire);
}

void BaseTransaction::Complete()
{
    std::lock_guard guard(_lock);
    if (_completed)
        ThrowCompleted();
    _completed = true;
}

void BaseTransaction::ThrowCompleted() const
{
    // typeid of the dereferenced object gives the concrete subclass, so the message names that and
    // not BaseTransaction.
    throw TransactionCompletedException(QStringLiteral("This %1 has already been completed")
                                            .arg(Common::System::ShortTypeName(typeid(*this))));
}

} // namespace Lumivast::EntityModel::Transactional
