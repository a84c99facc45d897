#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/UnsettledDeletion.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/CreateTableMigrationStep.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Schema::UserSchema {

//! The step to version 5 of the user database: creates the engine's UnsettledDeletion table,
//! which user databases of version 4 lack, or adds the columns it lacks.
class UserSchema0005 final
    : public Lumivast::EntityModel::Synchronization::Services::Database::CreateTableMigrationStep<
          Lumivast::EntityModel::Synchronization::Models::Database::UnsettledDeletion, 5>
{
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Schema::UserSchema
