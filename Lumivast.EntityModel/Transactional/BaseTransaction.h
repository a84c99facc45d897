#pragma once

#include "Lumivast.EntityModel/Transactional/ITransaction.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace Lumivast::EntityModel::Transactional {

//! The state machine shared by every real transaction: open, then completed exactly once. The
//! completion flag is set before the subclass talks to the database, so a transaction whose
//! commit or rollback fails is still completed. Subclasses supply `DoCommit` and `DoRollback`;
//! their destructors end a still-open transaction through `CompleteForDestruction`.
class BaseTransaction : public ITransaction
{
public:
    ~BaseTransaction() override = default;

    //! TransactionCompletedException when already ended; otherwise ends it and commits.
    [[nodiscard]] QCoro::Task<> Commit() override;
    //! TransactionCompletedException when already ended; otherwise ends it and rolls back.
    [[nodiscard]] QCoro::Task<> Rollback() override;
    //! Nothing once ended; otherwise ends it and commits or rolls back as `Behaviour` says.
    [[nodiscard]] QCoro::Task<> Dispose() override;

    [[nodiscard]] TransactionDisposeBehaviour Behaviour() const override
    {
        return _behaviour.load(std::memory_order_acquire);
    }
    void SetBehaviour(TransactionDisposeBehaviour behaviour) override;

    //! Whether the transaction has been ended (its last statement may still be running).
    [[nodiscard]] bool IsCompleted() const;

protected:
    BaseTransaction() = default;

    [[nodiscard]] virtual QCoro::Task<> DoCommit() = 0;
    [[nodiscard]] virtual QCoro::Task<> DoRollback() = 0;

    //! TransactionCompletedException "This {class} has already been completed" once ended.
    void EnsureNotCompleted() const;

    //! For the destructor of a subclass: ends a transaction that is still open and answers the
    //! behaviour to carry out synchronously, or none when it had already ended.
    [[nodiscard]] std::optional<TransactionDisposeBehaviour> CompleteForDestruction() noexcept;

private:
    //! Ends the transaction, or throws TransactionCompletedException when it has ended already.
    void Complete();
    [[noreturn]] void ThrowCompleted() const;

    mutable std::mutex _lock;
    bool _completed = false;
    std::atomic<TransactionDisposeBehaviour> _behaviour{TransactionDisposeBehaviour::Rollback};
};

} // namespace Lumivast::EntityModel::Transactional
