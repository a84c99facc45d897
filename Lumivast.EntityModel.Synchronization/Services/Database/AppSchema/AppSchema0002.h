#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/CreateTableMigrationStep.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::AppSchema {

//! The step to schema version 2: creates the ActiveUser table, or adds the columns it lacks.
class AppSchema0002 final : public CreateTableMigrationStep<Models::Database::User::ActiveUser, 2>
{
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::AppSchema
