#pragma once

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IStreamedEntityDeleter.h"
#include "Lumivast.EntityModel/IEntityManager.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! Deletes each pushed row (or the row of each pushed key) at once through the repository of T;
//! repository failures pass to the caller. A key without a row deletes nothing. Flush has nothing
//! to do. One flow at a time.
template <typename T>
class StreamedNonBatchRepositoryDeleter final : public IStreamedEntityDeleter<T>
{
public:
    explicit StreamedNonBatchRepositoryDeleter(const std::shared_ptr<EntityModel::IEntityManager>& entityManager)
        : _repository(Common::SimpleContracts::NotNull(entityManager->template RepositoryFor<T>()))
    {
    }

    [[nodiscard]] QCoro::Task<> Push(std::shared_ptr<T> item) override
    {
        QCoro::Task<bool> deleted = _repository->Delete(std::move(item));
        co_await std::move(deleted);
    }

    [[nodiscard]] QCoro::Task<> PushKey(QUuid itemKey) override
    {
        using Common::Linq::Expressions::Col;
        QCoro::Task<std::shared_ptr<T>> fetched = _repository->FetchOne(Col(&T::Id) == itemKey);
        std::shared_ptr<T> entity = co_await std::move(fetched);
        if (!entity)
            co_return;
        QCoro::Task<> pushed = Push(std::move(entity));
        co_await std::move(pushed);
    }

    [[nodiscard]] QCoro::Task<> Flush() override { co_return; }

private:
    const std::shared_ptr<EntityModel::Generics::IEntityRepository<T>> _repository;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
