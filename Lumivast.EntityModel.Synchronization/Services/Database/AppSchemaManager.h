#pragma once

#include "Lumivast.EntityModel.Synchronization/IAppEntityDefinition.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IAppSchemaManager.h"

#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common.Sqlite/Schema/SchemaManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! The engine's schemas: the main database holds ActiveUser; a user database holds the table of
//! every registered entity type, then the engine's own tables. The main database targets
//! version 2, a user database version 4 (the marks of sent creates with their fingerprint, and
//! the deletions the server has not settled); the migration steps are the engine module's steps
//! of the namespaces AppSchema and UserSchema.
//! A new schema manager on every read. The application derives from it to add its own tables
//! and steps.
class AppSchemaManager : public IAppSchemaManager
{
public:
    //! ArgumentNullException through SimpleContracts::NotNull for none.
    explicit AppSchemaManager(std::shared_ptr<IAppEntityDefinition> appEntityDefinition);

    [[nodiscard]] std::shared_ptr<Common::Sqlite::ISchemaManager> MainManager() const override;
    [[nodiscard]] std::shared_ptr<Common::Sqlite::ISchemaManager> UserManager() const override;

    [[nodiscard]] std::shared_ptr<Common::Sqlite::Schema::SchemaManager> CreateMainManager() const;
    [[nodiscard]] std::vector<Common::Sqlite::Database::RecordType> GetMainModelTypes() const;
    //! The registry's types in registration order, then GetUserModelTypes.
    [[nodiscard]] virtual std::shared_ptr<Common::Sqlite::Schema::SchemaManager>
    CreateUserManager(const IAppEntityDefinition& appEntityDefinition) const;
    //! LastSuccessfulSyncDate, LastRepairSync, VersionStorageModel, User, UserRole, UserLog,
    //! BlobUploadIdentity, SentCreation, UnsettledDeletion.
    [[nodiscard]] virtual std::vector<Common::Sqlite::Database::RecordType> GetUserModelTypes() const;

protected:
    std::uint32_t MainSchemaVersion = 2;
    std::uint32_t UserSchemaVersion = 4;
    const std::shared_ptr<IAppEntityDefinition> _appEntityDefinition;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
