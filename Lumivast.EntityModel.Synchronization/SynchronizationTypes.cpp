/*
 * Lists the engine's schema steps and versioned records in a module, each tagged with an attribute
 * that carries its version. RegisterTypes fills whichever registry it is given, while Module runs
 * the same registration once on a private registry, so both give the same set of types. A new step
 * or record has to be added to RegisterTypes to appear in either.
 */
#include "Lumivast.EntityModel.Synchronization/SynchronizationTypes.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/BlobUploadIdentity.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserLog.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserRole.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/AppSchema/AppSchema0002.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/EntitySchemaVersionAttribute.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/UserSchema/UserSchema0001.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/UserSchema/UserSchema0002.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/UserSchema/UserSchema0003.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/UserSchema/UserSchema0004.h"

#include "Lumivast.Common.Sqlite/Schema/MigrationAttribute.h"

namespace Lumivast::EntityModel::Synchronization {

namespace {

// Step must have a static TargetVersion, which becomes the migration attribute's value, so the
// version is stated only in the step class. The repeated template keyword is required because the
// type returned by Add depends on Step.
template <typename Step>
void AddStep(Common::Types::ModuleInfo& module)
{
    module.Add<Step>().template Implements<Common::Sqlite::ISchemaMigrator>().template With<Common::Sqlite::Schema::MigrationAttribute>(
        Step::TargetVersion);
}

// Unlike a step, a record is given its version by the caller, so the number is kept in the list
// below.
template <typename Record>
void AddVersioned(Common::Types::ModuleInfo& module, std::uint32_t version)
{
    module.Add<Record>().template With<Services::Database::EntitySchemaVersionAttribute>(version);
}

} // namespace

void SynchronizationTypes::RegisterTypes(Common::Types::TypeRegistry& registry)
{
    Common::Types::ModuleInfo& module = registry.AddModule(ModuleName);
    AddStep<Services::Database::AppSchema::AppSchema0002>(module);
    AddStep<Services::Database::UserSchema::UserSchema0001>(module);
    AddStep<Services::Database::UserSchema::UserSchema0002>(module);
    AddStep<Services::Database::UserSchema::UserSchema0003>(module);
    AddStep<Services::Database::UserSchema::UserSchema0004>(module);
    AddVersioned<Models::Database::Blob::Blob>(module, 1);
    AddVersioned<Models::Database::Blob::BlobUploadIdentity>(module, 1);
    AddVersioned<Models::Database::User::User>(module, 1);
    AddVersioned<Models::Database::User::UserLog>(module, 1);
    // The one record registered at version 2; the others are at 1.
    AddVersioned<Models::Database::User::UserRole>(module, 2);
}

const Common::Types::ModuleInfo& SynchronizationTypes::Module()
{
    // Both statics are initialised on the first call, which C++ makes safe when threads race. The
    // registry must be static too, since the returned reference points to a module found through
    // it.
    static const Common::Types::ModuleInfo& module = [] () -> const Common::Types::ModuleInfo& {
        static Common::Types::TypeRegistry registry;
        RegisterTypes(registry);
        // The dereference relies on RegisterTypes having just added a module under this same name.
        return *registry.FindModule(ModuleName);
    }();
    return module;
}

} // namespace Lumivast::EntityModel::Synchronization
