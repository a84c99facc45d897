/*
 * Sets up the schema of the user database: which tables it has, its version and where its
 * migration steps are found. The base class keeps the entity definition, and the constructor adds
 * the application's own version to it.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/OstrelAppSchemaManager.h"

#include "Ostrel_ServiceApp.Core/CoreTypes.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Schema/UserSchema/UserSchema0003.h"

#include "Lumivast.Common.Sqlite/Schema/PartialMigrator.h"
#include "Lumivast.Common/System/TypeName.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

using Lumivast::Common::Sqlite::Database::RecordType;
using Lumivast::Common::Sqlite::Schema::PartialMigrator;
using Lumivast::Common::Sqlite::Schema::SchemaManager;

OstrelAppSchemaManager::OstrelAppSchemaManager(
    std::shared_ptr<Lumivast::EntityModel::Synchronization::IAppEntityDefinition> appEntityDefinition)
    : AppSchemaManager(std::move(appEntityDefinition))
{
    // Set in the body because an inherited member cannot appear in the initialiser list.
    UserSchemaVersion = OstrelUserSchemaVersion;
}

std::shared_ptr<SchemaManager> OstrelAppSchemaManager::CreateUserManager(
    const Lumivast::EntityModel::Synchronization::IAppEntityDefinition& appEntityDefinition) const
{
    // A local list, so appending the engine's user types leaves the definition's own list
    // unchanged.
    std::vector<RecordType> types = appEntityDefinition.EntityTypes();
    for (const RecordType& type : GetUserModelTypes())
        types.push_back(type);
    auto manager = std::make_shared<SchemaManager>(std::move(types), nullptr, GetScripts(), OstrelUserSchemaVersion);
    // Cuts the last part off the type name: "A.B.Step" becomes "A.B". Moving UserSchema0003 to
    // another namespace therefore moves the place where steps are searched.
    const QString stepNamespace =
        Lumivast::Common::System::FullTypeName<Schema::UserSchema::UserSchema0003>().section(QLatin1Char('.'), 0, -2);
    manager->SetMigrator(std::make_shared<PartialMigrator>(&CoreTypes::Module(), stepNamespace));
    return manager;
}

std::shared_ptr<SchemaManager::ScriptList> OstrelAppSchemaManager::GetScripts() const
{
    // An empty list, not a null pointer.
    return std::make_shared<SchemaManager::ScriptList>();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync
