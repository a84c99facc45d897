#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SentCreation.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/CreateTableMigrationStep.h"

namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Schema::UserSchema {

//! The application's step to user schema version 4: creates the engine's table of sent creates,
//! or gives an existing one the columns it lacks (the fingerprint of a row's first create).
class UserSchema0004 final
    : public Lumivast::EntityModel::Synchronization::Services::Database::CreateTableMigrationStep<
          Lumivast::EntityModel::Synchronization::Models::Database::SentCreation, 4>
{
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Schema::UserSchema
