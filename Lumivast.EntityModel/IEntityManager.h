#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.EntityModel/Generics/IEntityRepository.h"
#include "Lumivast.EntityModel/IEntityRepository.h"
#include "Lumivast.EntityModel/Transactional/ITransactionable.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Lumivast::EntityModel {

//! The registry of the repositories of one database by entity type, and at the same time the
//! transactionable of that database.
class IEntityManager : public Transactional::ITransactionable
{
public:
    //! The entity types that have a repository, in registration order; a new list on every call.
    [[nodiscard]] virtual std::vector<std::type_index> ManagedEntityTypes() const = 0;
    //! The repository of the type, or null when it has none.
    [[nodiscard]] virtual std::shared_ptr<IEntityRepository> RepositoryFor(std::type_index type) const = 0;

    //! The typed repository of T, or null when T has none. A repository registered for T that
    //! is no typed repository of T is an InvalidCastException.
    template <typename T>
    [[nodiscard]] std::shared_ptr<Generics::IEntityRepository<T>> RepositoryFor() const
    {
        const std::shared_ptr<IEntityRepository> repository = RepositoryFor(std::type_index(typeid(T)));
        if (!repository)
            return nullptr;
        auto typed = std::dynamic_pointer_cast<Generics::IEntityRepository<T>>(repository);
        if (!typed)
            throw Common::System::InvalidCastException(
                QStringLiteral("The repository registered for %1 is no repository of that type")
                    .arg(Common::System::FullTypeName<T>()));
        return typed;
    }
};

} // namespace Lumivast::EntityModel
