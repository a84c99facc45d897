/*
 * Answers questions about the registered record types and builds entity managers from them.
 * Lookups by type use the dictionary, while listings and repositories follow the definitions in
 * registration order. After adding A, B and A again, EntityTypes returns three entries, and Get
 * for A returns the latest definition.
 */
#include "Lumivast.EntityModel.Synchronization/BaseAppEntityDefinition.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"

namespace Lumivast::EntityModel::Synchronization {

// The client is read from the member, since the parameter has been moved from by then. This relies
// on _clientProvider being declared before _httpClient.
BaseAppEntityDefinition::BaseAppEntityDefinition(std::shared_ptr<Common::Net::Http::HttpClientProvider> clientProvider)
    : _clientProvider(Common::SimpleContracts::NotNull(std::move(clientProvider)))
    // Rows read through it get their row state from the records' own JSON rules (the status
    // converter runs after every read of a synchronised record).
    , _httpClient(std::make_shared<Common::Net::Http::JsonHttpClient>(nullptr, _clientProvider->Client()))
{
}

EntityDefinitionPtr BaseAppEntityDefinition::Get(std::type_index type) const
{
    // Uses find so that an unknown type throws and adds no empty entry.
    const auto it = _definitionsDictionary.find(type);
    if (it == _definitionsDictionary.end())
        throw Common::System::KeyNotFoundException(
            QStringLiteral("The given key '%1' was not present in the dictionary.").arg(Common::System::FullTypeName(type)));
    return it->second;
}

std::vector<Common::Sqlite::Database::RecordType> BaseAppEntityDefinition::EntityTypes() const
{
    std::vector<Common::Sqlite::Database::RecordType> types;
    types.reserve(_definitions.size());
    for (const auto& definition : _definitions)
        types.push_back(definition->Record());
    return types;
}

// Each call makes a new manager. Its transaction object and its repositories share the one
// connection given, so they work on the same database session.
std::shared_ptr<EntityModel::Implementations::EntityManager>
BaseAppEntityDefinition::CreateEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection) const
{
    if (!connection)
        throw Common::System::ArgumentNullException(QStringLiteral("connection"));
    auto manager = std::make_shared<EntityModel::Implementations::EntityManager>(
        std::make_shared<EntityModel::Sqlite::Transactional::SqliteTransactionable>(connection));
    for (const auto& definition : _definitions)
        manager->AddRepository(definition->Type(), definition->CreateRepository(connection));
    // The user record gets its repository here directly, without needing a definition in the
    // registry.
    manager->AddRepository(std::make_shared<EntityModel::SQLite::SqliteEntityRepository<Models::Database::User::User>>(connection));
    return manager;
}

} // namespace Lumivast::EntityModel::Synchronization
