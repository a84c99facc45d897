#pragma once

#include "Lumivast.Common.Sqlite/ISchemaMigrator.h"
#include "Lumivast.Common.Sqlite/Schema/SchemaMigrationProgressUpdate.h"
#include "Lumivast.Common/Types/ModuleInfo.h"
#include "Lumivast.Common/Types/TypeInfo.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::Common::Sqlite::Schema {

//! The migrator of a schema manager, made of small steps: the registered types of some modules
//! that implement ISchemaMigrator and carry a MigrationAttribute (inherited ones count), each
//! leading to its target version. A migration runs the steps whose target lies above the
//! starting version and up to the goal, in ascending target order (equal targets in
//! registration order), one after the other, each from the version the one before reached.
//! Gaps are allowed; steps run without a surrounding transaction, so they are written to be
//! idempotent.
//!
//! Holds only its configuration and finds the steps anew on every migration. The modules belong
//! to their registry, which must outlive the migrator.
class PartialMigrator : public ISchemaMigrator
{
public:
    //! ArgumentNullException("discoveryAssemblies[{i}]") for a null module. `namespaceFilter`,
    //! when not null, keeps only steps whose namespace equals it exactly.
    explicit PartialMigrator(std::vector<const Types::ModuleInfo*> discoveryAssemblies,
                             QString namespaceFilter = QString());
    //! The same over one module (refused as element 0 when null).
    explicit PartialMigrator(const Types::ModuleInfo* discoveryAssembly, QString namespaceFilter = QString());

    //! Runs the steps from `fromVersion` to `toVersion`. MigrationException "Don't know how to
    //! migrate from {0} to {1}: Found no partial migrators ..." when no step qualifies, and
    //! "...Found not enough partial migrators ..." with the version reached when the last step
    //! falls short (after the steps found have run). A sink receives one update object with
    //! (steps, 0) and again after every step. A stop requested by the end fails with
    //! OperationCanceledException.
    [[nodiscard]] QCoro::Task<> Migrate(Connection connection, ISchemaManager& schemaManager, std::int32_t fromVersion,
                                       std::uint32_t toVersion, Progress progress,
                                       std::stop_token cancellationToken) override;

    //! Runs one step from `currentVersion` to its target on a new instance made through the
    //! type's parameterless constructor, and answers the target. Any failure (a stop requested
    //! before it, the construction, the step) becomes MigrationException "Unable to partially
    //! migrate from schema version {0} to {1} because the migrator of type {2} throw an
    //! exception" with the failure inside.
    [[nodiscard]] virtual QCoro::Task<std::int32_t> MigratePartition(std::int32_t currentVersion, Connection connection,
                                                                     ISchemaManager& schemaManager,
                                                                     std::stop_token cancellationToken,
                                                                     const Types::TypeInfo& migratorType);
    //! The qualifying step types, ordered by target version (stable).
    [[nodiscard]] virtual std::vector<const Types::TypeInfo*> DiscoverMigrators(std::int32_t fromVersion,
                                                                               std::uint32_t toVersion) const;
    //! lower < current <= upper.
    [[nodiscard]] static constexpr bool IsInRange(std::uint32_t current, std::uint32_t lower,
                                                  std::uint32_t upper) noexcept
    {
        return lower < current && current <= upper;
    }
    //! A new instance of the step type through its parameterless constructor.
    [[nodiscard]] virtual std::shared_ptr<ISchemaMigrator> CreateMigrator(const Types::TypeInfo& migratorType) const;

private:
    std::vector<const Types::ModuleInfo*> _discoveryAssemblies;
    QString _namespaceFilter;
};

} // namespace Lumivast::Common::Sqlite::Schema
