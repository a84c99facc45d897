#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/SyncStateEntityRepository.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel/IEntityManager.h"

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! Hands out the sync-state repository of each record type of one connection.
class ISyncStateEntityManager
{
public:
    using RepositoryFactory = std::shared_ptr<ISyncStateEntityRepository> (*)(
        const EntityModel::IEntityManager& entityManager,
        const std::shared_ptr<ISynchronizableStatusConstraintsCollection>& statusConstraints,
        const std::shared_ptr<const UnsettledDeletions>& deletions);

    virtual ~ISyncStateEntityManager() = default;

    //! The repository of T, the same object on every call. The plain repository of T missing
    //! from the entity manager is SimpleContracts::NotNull's ArgumentNullException.
    template <SyncStateRecord T>
    [[nodiscard]] std::shared_ptr<Generics::ISyncStateEntityRepository<T>> RepositoryFor()
    {
        return std::static_pointer_cast<Generics::ISyncStateEntityRepository<T>>(
            RepositoryFor(std::type_index(typeid(T)), &CreateRepository<T>));
    }

protected:
    //! The repository stored for the type; when there is none, one made by the factory, stored
    //! unless another caller stored one meanwhile (the stored one is returned).
    [[nodiscard]] virtual std::shared_ptr<ISyncStateEntityRepository> RepositoryFor(std::type_index type,
                                                                                    RepositoryFactory factory) = 0;

private:
    template <SyncStateRecord T>
    static std::shared_ptr<ISyncStateEntityRepository> CreateRepository(
        const EntityModel::IEntityManager& entityManager,
        const std::shared_ptr<ISynchronizableStatusConstraintsCollection>& statusConstraints,
        const std::shared_ptr<const UnsettledDeletions>& deletions)
    {
        auto plain = Common::SimpleContracts::NotNull(entityManager.RepositoryFor<T>());
        return std::make_shared<SyncStateEntityRepository<T>>(std::move(plain), statusConstraints, deletions);
    }
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement
