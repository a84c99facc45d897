/*
 * Builds the schema managers for the main and the user databases. Each one gets a list of record
 * types, a target version and a migrator that picks its steps from the engine module by namespace.
 * The public reads go through the Create methods, and on the user side these are virtual, so a
 * derived class can change the manager or only its types.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchemaManager.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/BlobUploadIdentity.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserLog.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRole.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/SentCreation.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/UnsettledDeletion.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchema/AppSchema0002.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/UserSchema/UserSchema0001.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationTypes.h"

#include "Lumivast.Common.Sqlite/Schema/PartialMigrator.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/TypeName.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database {

using Common::Sqlite::Database::RecordType;
using Common::Sqlite::Schema::PartialMigrator;
using Common::Sqlite::Schema::SchemaManager;

namespace {

//! The namespace of a step type, as the partial migrator filters by it.
template <typename Step>
QString NamespaceOf()
{
    // Cuts the type's own name off at the last dot: "A.B.Step" gives "A.B". A name without a dot
    // would come back whole, because left() returns the full string for -1.
    const QString fullName = Common::System::FullTypeName<Step>();
    return fullName.left(fullName.lastIndexOf(QLatin1Char('.')));
}

} // namespace

// A null definition is refused here, so UserManager can dereference the member without a check.
AppSchemaManager::AppSchemaManager(std::shared_ptr<IAppEntityDefinition> appEntityDefinition)
    : _appEntityDefinition(Common::SimpleContracts::NotNull(std::move(appEntityDefinition)))
{
}

std::shared_ptr<Common::Sqlite::ISchemaManager> AppSchemaManager::MainManager() const
{
    return CreateMainManager();
}

std::shared_ptr<Common::Sqlite::ISchemaManager> AppSchemaManager::UserManager() const
{
    return CreateUserManager(*_appEntityDefinition);
}

std::shared_ptr<SchemaManager> AppSchemaManager::CreateMainManager() const
{
    // The version is read at each call, so a value that a derived class sets in its constructor
    // takes effect here.
    auto manager = std::make_shared<SchemaManager>(GetMainModelTypes(), nullptr, nullptr, MainSchemaVersion);
    // AppSchema0002 only stands for its namespace here. Moving that type to another namespace
    // would change which steps the main database finds.
    manager->SetMigrator(
        std::make_shared<PartialMigrator>(&SynchronizationTypes::Module(), NamespaceOf<AppSchema::AppSchema0002>()));
    return manager;
}

std::vector<RecordType> AppSchemaManager::GetMainModelTypes() const
{
    return {RecordType::Of<Models::Database::User::ActiveUser>()};
}

std::shared_ptr<SchemaManager> AppSchemaManager::CreateUserManager(const IAppEntityDefinition& appEntityDefinition) const
{
    // The entity types come first and the engine's own tables are appended. GetUserModelTypes is
    // virtual, so an override adds its tables here without replacing this method.
    std::vector<RecordType> types = appEntityDefinition.EntityTypes();
    for (const RecordType& type : GetUserModelTypes())
        types.push_back(type);
    auto manager = std::make_shared<SchemaManager>(std::move(types), nullptr, nullptr, UserSchemaVersion);
    // UserSchema0001 names the namespace of the user steps, which keeps them apart from those of
    // the main database.
    manager->SetMigrator(
        std::make_shared<PartialMigrator>(&SynchronizationTypes::Module(), NamespaceOf<UserSchema::UserSchema0001>()));
    return manager;
}

std::vector<RecordType> AppSchemaManager::GetUserModelTypes() const
{
    // A new engine table for user databases belongs in this list; databases that already exist
    // also depend on the target version and the steps to receive it.
    return {
        RecordType::Of<Models::Database::User::LastSuccessfulSyncDate>(),
        RecordType::Of<Models::Synchronization::LastRepairSync>(),
        RecordType::Of<Models::Database::VersionStorageModel>(),
        RecordType::Of<Models::Database::User::User>(),
        RecordType::Of<Models::Database::User::UserRole>(),
        RecordType::Of<Models::Database::User::UserLog>(),
        RecordType::Of<Models::Database::Blob::BlobUploadIdentity>(),
        RecordType::Of<Models::Database::SentCreation>(),
        RecordType::Of<Models::Database::UnsettledDeletion>(),
    };
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
