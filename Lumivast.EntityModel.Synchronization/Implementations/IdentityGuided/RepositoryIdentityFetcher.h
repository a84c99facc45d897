/*
 * Turns the rows of one status into bare identities: the constructor fixes the repository and the
 * status, and each fetch runs a fresh query with them and copies id and version out of the loaded
 * rows.
 */
#pragma once

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/IdentityGuided/IEntityIdentityFetcher.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizableStatus.h"
#include "Lumivast.EntityModel/IEntityManager.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::IdentityGuided {

//! The identities of the rows of T in one status, read through the repository in one query.
template <typename T>
class RepositoryIdentityFetcher final : public IEntityIdentityFetcher<T>
{
public:
    RepositoryIdentityFetcher(const std::shared_ptr<EntityModel::IEntityManager>& entityManager,
                              SynchronizableStatus syncStatusToFetch)
        : _repository(Common::SimpleContracts::NotNull(entityManager->template RepositoryFor<T>()))
        , _syncStatusToFetch(std::move(syncStatusToFetch))
    {
    }

    [[nodiscard]] QCoro::Task<std::vector<EntityIdentity>> FetchAllEntityIdentities(std::stop_token) override
    {
        using Common::Linq::Expressions::Col;
        // Rows are matched on the identifier of the status, which is what SyncStatus is compared
        // with, not on its meaning.
        QCoro::Task<std::vector<std::shared_ptr<T>>> fetched =
            _repository->Fetch(Col(&T::SyncStatus) == _syncStatusToFetch.Identifier());
        const auto rows = co_await std::move(fetched);
        std::vector<EntityIdentity> identities;
        identities.reserve(rows.size());
        // The result has one identity per fetched row, in the order the repository returned them;
        // no rows give an empty vector.
        for (const auto& row : rows)
            identities.emplace_back(row->Id, row->Version);
        co_return identities;
    }

private:
    // Only the repository is kept here; the entity manager is used just during construction.
    const std::shared_ptr<EntityModel::Generics::IEntityRepository<T>> _repository;
    const SynchronizableStatus _syncStatusToFetch;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::IdentityGuided
