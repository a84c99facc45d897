#pragma once

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.Common/System/AggregateException.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationParameter.h"
#include "Lumivast.EntityModel/IEntityManager.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! Writes each pushed row at once through the repository of T: an insert, or an update when the
//! insert fails. A row that can be neither inserted nor updated is recorded in the run's
//! exceptions ("Could not insert or update entity {0}.") and dropped; the push never fails for it.
//! Flush has nothing to do. One flow at a time.
template <typename T>
class StreamedNonBatchRepositoryInserter final : public Common::Streaming::IStreamedOperation<std::shared_ptr<T>>
{
public:
    StreamedNonBatchRepositoryInserter(const std::shared_ptr<EntityModel::IEntityManager>& entityManager,
                                       SynchronizationParameterPtr syncParameter)
        : _repository(Common::SimpleContracts::NotNull(entityManager->template RepositoryFor<T>()))
        , _syncParameter(std::move(syncParameter))
    {
    }

    [[nodiscard]] QCoro::Task<> Push(std::shared_ptr<T> item) override
    {
        std::exception_ptr insertException;
        try {
            QCoro::Task<bool> inserted = _repository->Insert(item);
            Common::SimpleContracts::Requires(co_await std::move(inserted),
                                              QStringLiteral("Could not insert item %1!").arg(item->ToString()));
            co_return;
        } catch (...) {
            insertException = std::current_exception();
        }
        std::exception_ptr updateException;
        try {
            QCoro::Task<bool> updated = _repository->Update(item);
            Common::SimpleContracts::Requires(co_await std::move(updated),
                                              QStringLiteral("Could not update item %1!").arg(item->ToString()));
            co_return;
        } catch (...) {
            updateException = std::current_exception();
        }
        if (_syncParameter)
            _syncParameter->AddException(std::make_exception_ptr(Common::System::AggregateException(
                QStringLiteral("Could not insert or update entity %1.").arg(item->ToString()),
                {insertException, updateException})));
    }

    [[nodiscard]] QCoro::Task<> Flush() override { co_return; }

private:
    const std::shared_ptr<EntityModel::Generics::IEntityRepository<T>> _repository;
    const SynchronizationParameterPtr _syncParameter;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
