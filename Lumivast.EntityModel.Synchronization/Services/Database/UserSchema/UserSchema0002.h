#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/CreateTableMigrationStep.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/VersionStorageModel.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

//! The step to schema version 2: creates the VersionStorageModel table, or adds the columns it lacks.
class UserSchema0002 final : public CreateTableMigrationStep<Models::Database::VersionStorageModel, 2>
{
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema
