/*
 * Registers the user-schema migration steps in one named module, each under the migrator interface
 * and tagged with its target version. RegisterTypes fills the registry it is given, while Module()
 * applies it to a private one.
 */
#include "Ostrel_ServiceApp.Core/CoreTypes.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Schema/UserSchema/UserSchema0003.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Schema/UserSchema/UserSchema0004.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Schema/UserSchema/UserSchema0005.h"

#include "Lumivast.Common.Sqlite/ISchemaMigrator.h"
#include "Lumivast.Common.Sqlite/Schema/MigrationAttribute.h"

namespace Ostrel_ServiceApp::Core {

namespace {

template <typename Step>
void AddStep(Lumivast::Common::Types::ModuleInfo& module)
{
    // What Add returns depends on Step, so the template keyword is needed for the calls that
    // follow to parse.
    module.Add<Step>()
        .template Implements<Lumivast::Common::Sqlite::ISchemaMigrator>()
        .template With<Lumivast::Common::Sqlite::Schema::MigrationAttribute>(Step::TargetVersion);
}

} // namespace

void CoreTypes::RegisterTypes(Lumivast::Common::Types::TypeRegistry& registry)
{
    Lumivast::Common::Types::ModuleInfo& module = registry.AddModule(ModuleName);
    AddStep<Shared::Services::Sync::Schema::UserSchema::UserSchema0003>(module);
    AddStep<Shared::Services::Sync::Schema::UserSchema::UserSchema0004>(module);
    AddStep<Shared::Services::Sync::Schema::UserSchema::UserSchema0005>(module);
}

const Lumivast::Common::Types::ModuleInfo& CoreTypes::Module()
{
    // Both statics are initialised once, even with concurrent first calls. The registry is static
    // too because the returned reference points into it. The lookup uses the name RegisterTypes
    // has just added.
    static const Lumivast::Common::Types::ModuleInfo& module = []() -> const Lumivast::Common::Types::ModuleInfo& {
        static Lumivast::Common::Types::TypeRegistry registry;
        RegisterTypes(registry);
        return *registry.FindModule(ModuleName);
    }();
    return module;
}

} // namespace Ostrel_ServiceApp::Core
