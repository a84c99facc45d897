/*
 * Keeps one repository per entity type in a vector and finds a type by scanning it from the front.
 * The constructor fills it through AddRepository, so both ways of registering share the null check
 * and the replace rule.
 */
#include "Lumivast.EntityModel/Implementations/BaseEntityManager.h"

#include <algorithm>

namespace Lumivast::EntityModel::Implementations {

// Given (X, r1), (Y, r2), (X, r3), the registry ends as (X, r3), (Y, r2).
BaseEntityManager::BaseEntityManager(const std::vector<Registration>& repositories)
{
    for (const auto& [type, repository] : repositories)
        AddRepository(type, repository);
}

BaseEntityManager& BaseEntityManager::AddRepository(std::type_index type, std::shared_ptr<IEntityRepository> repository)
{
    // Checked before the registry is touched, so null from RepositoryFor can only mean that the
    // type is unregistered.
    if (!repository)
        throw Common::System::ArgumentNullException(QStringLiteral("repository"));
    const auto existing = std::find_if(_repositories.begin(), _repositories.end(),
                                       [&](const Registration& registration) { return registration.first == type; });
    // Assigning in place keeps the type's position in ManagedEntityTypes.
    if (existing != _repositories.end())
        existing->second = std::move(repository);
    else
        _repositories.emplace_back(type, std::move(repository));
    return *this;
}

std::vector<std::type_index> BaseEntityManager::ManagedEntityTypes() const
{
    std::vector<std::type_index> types;
    types.reserve(_repositories.size());
    for (const Registration& registration : _repositories)
        types.push_back(registration.first);
    return types;
}

std::shared_ptr<IEntityRepository> BaseEntityManager::RepositoryFor(std::type_index type) const
{
    const auto found = std::find_if(_repositories.begin(), _repositories.end(),
                                    [&](const Registration& registration) { return registration.first == type; });
    return found != _repositories.end() ? found->second : nullptr;
}

} // namespace Lumivast::EntityModel::Implementations
