#pragma once

#include "Lumivast.EntityModel/Transactional/TransactionDisposeBehaviour.h"

#include <QCoro/QCoroTask>

namespace Lumivast::EntityModel::Transactional {

//! One unit of work on a database, ended exactly once: by `Commit`, by `Rollback`, or by
//! `Dispose`, which then commits or rolls back as `Behaviour` says. Ending a transaction talks to
//! the database, so the three are tasks; a transaction destroyed while still open ends itself
//! synchronously as `Behaviour` says, which is a last resort for paths that could not await.
//!
//! Held as std::unique_ptr and used by one coroutine at a time; the completion itself is
//! thread-safe, so concurrent `Commit`, `Rollback` and `Dispose` let exactly one of them end it.
class ITransaction
{
public:
    virtual ~ITransaction() = default;

    ITransaction(const ITransaction&) = delete;
    ITransaction& operator=(const ITransaction&) = delete;

    //! Makes the work permanent and ends the transaction.
    [[nodiscard]] virtual QCoro::Task<> Commit() = 0;
    //! Discards the work and ends the transaction.
    [[nodiscard]] virtual QCoro::Task<> Rollback() = 0;
    //! What `Dispose` does to a transaction that is still open.
    [[nodiscard]] virtual TransactionDisposeBehaviour Behaviour() const = 0;
    //! May be changed at any time; after completion it has no effect.
    virtual void SetBehaviour(TransactionDisposeBehaviour behaviour) = 0;
    //! Ends a transaction that is still open as `Behaviour` says; nothing once it has ended.
    [[nodiscard]] virtual QCoro::Task<> Dispose() = 0;

protected:
    ITransaction() = default;
};

} // namespace Lumivast::EntityModel::Transactional
