#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/CreateTableMigrationStep.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

//! The step to schema version 1: creates the LastRepairSync table, or adds the columns it lacks.
class UserSchema0001 final : public CreateTableMigrationStep<Models::Synchronization::LastRepairSync, 1>
{
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema
