#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/UnsettledDeletion.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/CreateTableMigrationStep.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

//! The step to schema version 3: creates the UnsettledDeletion table, or adds the columns it lacks.
class UserSchema0003 final : public CreateTableMigrationStep<Models::Database::UnsettledDeletion, 3>
{
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema
