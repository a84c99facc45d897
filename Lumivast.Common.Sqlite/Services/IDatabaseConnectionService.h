#pragma once

#include "Lumivast.Common.Sqlite/IDatabaseProvider.h"
#include "Lumivast.Common.Sqlite/IDatabaseSetup.h"
#include "Lumivast.Common.Sqlite/ISchemaManagerProvider.h"

namespace Lumivast::Common::Sqlite::Services {

//! The connection service: provider, schema-manager provider and setup in one.
class IDatabaseConnectionService : public IDatabaseProvider, public ISchemaManagerProvider, public IDatabaseSetup
{
};

} // namespace Lumivast::Common::Sqlite::Services
