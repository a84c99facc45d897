#pragma once

#include "Lumivast.EntityModel/Transactional/ITransaction.h"

#include <atomic>

namespace Lumivast::EntityModel::Transactional {

//! A transaction that does nothing and never fails, for work that needs no transaction but an
//! API that asks for one. Ending it any number of times is fine.
class NoOpTransaction final : public ITransaction
{
public:
    NoOpTransaction() = default;

    [[nodiscard]] QCoro::Task<> Commit() override { co_return; }
    [[nodiscard]] QCoro::Task<> Rollback() override { co_return; }
    [[nodiscard]] QCoro::Task<> Dispose() override { co_return; }

    [[nodiscard]] TransactionDisposeBehaviour Behaviour() const override
    {
        return _behaviour.load(std::memory_order_acquire);
    }
    void SetBehaviour(TransactionDisposeBehaviour behaviour) override
    {
        _behaviour.store(behaviour, std::memory_order_release);
    }

private:
    std::atomic<TransactionDisposeBehaviour> _behaviour{TransactionDisposeBehaviour::Commit};
};

} // namespace Lumivast::EntityModel::Transactional
