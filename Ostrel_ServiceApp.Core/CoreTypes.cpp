#include "Ostrel_ServiceApp.Core/CoreTypes.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Schema/UserSchema/UserSchema0003.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Schema/UserSchema/UserSchema0004.h"

#include "Lumivast.Common.Sqlite/ISchemaMigrator.h"
#include "Lumivast.Common.Sqlite/Schema/MigrationAttribute.h"

namespace Ostrel_ServiceApp::Core {

void CoreTypes::RegisterTypes(Lumivast::Common::Types::TypeRegistry& registry)
{
    using First = Shared::Services::Sync::Schema::UserSchema::UserSchema0003;
    using UnsettledDeletions = Shared::Services::Sync::Schema::UserSchema::UserSchema0004;
    Lumivast::Common::Types::ModuleInfo& module = registry.AddModule(ModuleName);
    module.Add<First>()
        .Implements<Lumivast::Common::Sqlite::ISchemaMigrator>()
        .With<Lumivast::Common::Sqlite::Schema::MigrationAttribute>(First::TargetVersion);
    module.Add<UnsettledDeletions>()
        .Implements<Lumivast::Common::Sqlite::ISchemaMigrator>()
        .With<Lumivast::Common::Sqlite::Schema::MigrationAttribute>(UnsettledDeletions::TargetVersion);
}

const Lumivast::Common::Types::ModuleInfo& CoreTypes::Module()
{
    static const Lumivast::Common::Types::ModuleInfo& module = []() -> const Lumivast::Common::Types::ModuleInfo& {
        static Lumivast::Common::Types::TypeRegistry registry;
        RegisterTypes(registry);
        return *registry.FindModule(ModuleName);
    }();
    return module;
}

} // namespace Ostrel_ServiceApp::Core
