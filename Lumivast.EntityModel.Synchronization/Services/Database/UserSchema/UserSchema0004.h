#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/UnsettledDeletion.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/CreateTableMigrationStep.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

//! The step to schema version 4: creates the UnsettledDeletion table, or adds the columns it lacks.
class UserSchema0004 final : public CreateTableMigrationStep<Models::Database::UnsettledDeletion, 4>
{
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema
