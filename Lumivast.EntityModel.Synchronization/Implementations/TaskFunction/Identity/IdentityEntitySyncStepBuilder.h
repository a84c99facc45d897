#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/IdentityGuided/RepositoryIdentityFetcher.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronizationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Identity/IdentitySyncWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/RepositoryIdRetriever.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/detail/WorkerSupport.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Identity {

//! The repair step of T: one IdentitySyncWorker over the entity's writers, a remote and a local
//! identity fetcher, and the ids of the rows that are not "ok".
template <typename T>
class IdentityEntitySyncStepBuilder : public IEntitySynchronizationStepBuilder<T>
{
public:
    using Base = IEntitySynchronizationStepBuilder<T>;
    using Fetcher = std::shared_ptr<IdentityGuided::IEntityIdentityFetcher<T>>;
    using Context = Services::Synchronization::SynchronizationContextPtr;

    //! Fails with SynchronizationSemanticException when T has no status of the meaning Unmodified.
    [[nodiscard]] std::vector<EntityWorkerPtr> Build(Context context, typename Base::Inserter inserter,
                                                     typename Base::Deleter deleter) override
    {
        auto remoteAdapter = Common::SimpleContracts::NotNull(context->RemoteAdapterRegistry()->template RemoteAdapterFor<T>());
        Fetcher remoteFetcher = CreateRemoteFetcher(context);
        Fetcher localFetcher = CreateLocalFetcher(context);
        const SynchronizableStatus ok = detail::RequireStatus<T>(*context, SynchronizationSemantics::Unmodified);
        auto forbidden = std::make_shared<RepositoryIdRetriever<T>>(context->EntityManager(), QStringList{ok.Identifier()});
        return {std::make_shared<IdentitySyncWorker<T>>(
            std::move(remoteFetcher), std::move(remoteAdapter), std::move(localFetcher), std::move(forbidden),
            std::move(inserter), std::move(deleter),
            detail::StatusIdentifierOrNull<T>(*context, SynchronizationSemantics::Deletion))};
    }

protected:
    IdentityEntitySyncStepBuilder() = default;

    //! By default the "ok" rows through the repository.
    [[nodiscard]] virtual Fetcher CreateLocalFetcher(const Context& context)
    {
        const SynchronizableStatus ok = detail::RequireStatus<T>(*context, SynchronizationSemantics::Unmodified);
        return std::make_shared<IdentityGuided::RepositoryIdentityFetcher<T>>(context->EntityManager(), ok);
    }
    [[nodiscard]] virtual Fetcher CreateRemoteFetcher(const Context& context) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Identity
