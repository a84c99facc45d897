#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/Database/CreateTableMigrationStep.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/SentCreation.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema {

//! The step to schema version 3: creates the SentCreation table, or adds the columns it lacks
//! (the fingerprint of a row's first create).
class UserSchema0003 final : public CreateTableMigrationStep<Models::Database::SentCreation, 3>
{
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database::UserSchema
