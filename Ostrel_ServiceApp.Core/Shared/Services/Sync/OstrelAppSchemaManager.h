#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchemaManager.h"

#include "Lumivast.Common.Sqlite/Schema/SchemaManager.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync {

//! The application's schemas: the main database as the engine describes it (version 2); a user
//! database with the table of every synchronised entity in registration order, then the engine's
//! user tables, at version 5, without views or scripts. The migrator of the user database looks
//! for steps in the core's module within the namespace of UserSchema0003: that step,
//! UserSchema0004, which brings a database of version 3 the engine's table of sent creates, and
//! UserSchema0005 (version 4 to 5: the engine's table of unsettled deletions).
class OstrelAppSchemaManager final : public Lumivast::EntityModel::Synchronization::Services::Database::AppSchemaManager
{
public:
    //! The user schema version the application's databases carry.
    static constexpr std::uint32_t OstrelUserSchemaVersion = 5;

    //! ArgumentNullException for none.
    explicit OstrelAppSchemaManager(
        std::shared_ptr<Lumivast::EntityModel::Synchronization::IAppEntityDefinition> appEntityDefinition);

    //! A new schema manager of a user database on every call.
    [[nodiscard]] std::shared_ptr<Lumivast::Common::Sqlite::Schema::SchemaManager>
    CreateUserManager(const Lumivast::EntityModel::Synchronization::IAppEntityDefinition& appEntityDefinition) const override;

    //! The creation scripts of a user database: none.
    [[nodiscard]] std::shared_ptr<Lumivast::Common::Sqlite::Schema::SchemaManager::ScriptList> GetScripts() const;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync
