#pragma once

#include "Lumivast.EntityModel/IEntityManager.h"

#include <concepts>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace Lumivast::EntityModel::Implementations {

//! An entity manager's registry: one untyped repository per entity type, in registration
//! order. Filled once by the code that builds the manager, then only read: registering is not
//! synchronised with reading, so finish it before the manager is shared.
class BaseEntityManager : public IEntityManager
{
public:
    using Registration = std::pair<std::type_index, std::shared_ptr<IEntityRepository>>;

    //! Registers the repository for the type and answers the manager, so registrations chain; a
    //! second registration for a type replaces the first in its place.
    //! ArgumentNullException("repository") for none.
    BaseEntityManager& AddRepository(std::type_index type, std::shared_ptr<IEntityRepository> repository);
    //! Registers a typed repository for T. It must implement the untyped interface as well:
    //! ArgumentException "The given repository does not implement IEntityRepository" otherwise,
    //! and nothing is registered. ArgumentNullException("repository") for none.
    template <typename T>
    BaseEntityManager& AddRepository(std::shared_ptr<Generics::IEntityRepository<T>> repository);
    //! A repository that implements both interfaces, given as its own type (checked when it is
    //! compiled).
    template <typename R>
        requires(std::derived_from<R, Generics::IEntityRepository<typename R::EntityType>>
                 && std::derived_from<R, IEntityRepository>)
    BaseEntityManager& AddRepository(std::shared_ptr<R> repository)
    {
        return AddRepository(std::type_index(typeid(typename R::EntityType)),
                             std::shared_ptr<IEntityRepository>(std::move(repository)));
    }

    [[nodiscard]] std::vector<std::type_index> ManagedEntityTypes() const override;
    [[nodiscard]] std::shared_ptr<IEntityRepository> RepositoryFor(std::type_index type) const override;
    using IEntityManager::RepositoryFor;

protected:
    BaseEntityManager() = default;
    //! Registers the repositories one by one, in the given order.
    explicit BaseEntityManager(const std::vector<Registration>& repositories);

private:
    std::vector<Registration> _repositories;
};

template <typename T>
BaseEntityManager& BaseEntityManager::AddRepository(std::shared_ptr<Generics::IEntityRepository<T>> repository)
{
    if (!repository)
        throw Common::System::ArgumentNullException(QStringLiteral("repository"));
    std::shared_ptr<IEntityRepository> untyped = std::dynamic_pointer_cast<IEntityRepository>(repository);
    if (!untyped)
        throw Common::System::ArgumentException(QStringLiteral("The given repository does not implement IEntityRepository"));
    return AddRepository(std::type_index(typeid(T)), std::move(untyped));
}

} // namespace Lumivast::EntityModel::Implementations
