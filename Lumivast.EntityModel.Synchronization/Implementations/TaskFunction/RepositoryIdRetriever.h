#pragma once

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IIdRetriever.h"
#include "Lumivast.EntityModel/IEntityManager.h"

#include <QStringList>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! The ids of the rows of T whose status is none of the given ones (with the default
//! constraints: every row that is not "ok"), read in one query.
template <typename T>
class RepositoryIdRetriever final : public IIdRetriever<T>
{
public:
    RepositoryIdRetriever(std::shared_ptr<EntityModel::IEntityManager> entityManager, QStringList syncStatusToIgnore)
        : _entityManager(std::move(entityManager))
        , _syncStatusToIgnore(std::move(syncStatusToIgnore))
    {
    }

    [[nodiscard]] QCoro::Task<QSet<QUuid>> Fetch() override
    {
        using Common::Linq::Expressions::Col;
        auto repository = Common::SimpleContracts::NotNull(_entityManager->template RepositoryFor<T>());
        // A NULL status is none of the ignored ones, as the membership test says.
        auto predicate = !Col(&T::SyncStatus).In(_syncStatusToIgnore) || Col(&T::SyncStatus) == nullptr;
        auto fetched = repository->Fetch(std::move(predicate));
        const auto rows = co_await std::move(fetched);
        QSet<QUuid> ids;
        ids.reserve(qsizetype(rows.size()));
        for (const auto& row : rows)
            ids.insert(row->Id);
        co_return ids;
    }

private:
    std::shared_ptr<EntityModel::IEntityManager> _entityManager;
    QStringList _syncStatusToIgnore;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
