/*
 * Migrates a database by running a chain of small steps found through reflection. Discovery picks
 * the step types by their attribute, interface, version range and namespace, and sorts them by
 * target version. Migrate then runs them one after another, feeding the version that one step
 * reaches into the next as its starting point, and checks at the end that the requested version
 * was reached. A failing step ends the chain, and its exception is wrapped in a
 * MigrationException; steps that ran before it are not undone here.
 */
#include "Lumivast.Common.Sqlite/Schema/PartialMigrator.h"

#include "Lumivast.Common.Sqlite/Exceptions/MigrationException.h"
#include "Lumivast.Common.Sqlite/Schema/MigrationAttribute.h"
#include "Lumivast.Common/Extensions/TypeExtension.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.Common/Types/ReflectionMagic.h"

#include <algorithm>
#include <optional>
#include <exception>

namespace Lumivast::Common::Sqlite::Schema {

using Exceptions::MigrationException;
using Extensions::TypeExtension;

namespace {

// Dereferences the attribute without a test, so the type must carry one. MigratePartition does its
// own lookup because it handles a type without the attribute.
std::uint32_t TargetVersionOf(const Types::TypeInfo& type)
{
    return TypeExtension::FindAtrribute<MigrationAttribute>(type)->TargetVersion();
}

} // namespace

PartialMigrator::PartialMigrator(std::vector<const Types::ModuleInfo*> discoveryAssemblies, QString namespaceFilter)
    : _discoveryAssemblies(std::move(discoveryAssemblies))
    , _namespaceFilter(std::move(namespaceFilter))
{
    for (std::size_t i = 0; i < _discoveryAssemblies.size(); ++i) {
        // Rejecting null modules here makes a bad list fail at construction, with the position in
        // the message: a null second entry is reported as discoveryAssemblies[1].
        if (!_discoveryAssemblies[i])
            throw System::ArgumentNullException(QStringLiteral("discoveryAssemblies[%1]").arg(i));
    }
}

// Delegates to the list constructor, so a null module fails the same way, as entry 0.
PartialMigrator::PartialMigrator(const Types::ModuleInfo* discoveryAssembly, QString namespaceFilter)
    : PartialMigrator(std::vector<const Types::ModuleInfo*>{discoveryAssembly}, std::move(namespaceFilter))
{
}

std::vector<const Types::TypeInfo*> PartialMigrator::DiscoverMigrators(std::int32_t fromVersion,
                                                                       std::uint32_t toVersion) const
{
    const auto lower = static_cast<std::uint32_t>(fromVersion);
    std::vector<const Types::TypeInfo*> steps = Types::ReflectionMagic::GetTypeInfosForTypesWith<MigrationAttribute>(
        _discoveryAssemblies, true, [&](const Types::TypeInfo& type) {
            // The namespace has to match the filter exactly, so nested namespaces are left out. A
            // null filter accepts every namespace, whereas an empty one that is not null is still
            // compared.
            return type.IsAssignableTo<ISchemaMigrator>() && IsInRange(TargetVersionOf(type), lower, toVersion)
                && (_namespaceFilter.isNull() || type.Namespace() == _namespaceFilter);
        });
    // Steps depend on the version left by the one before, so targets found as 3, 1, 2 must run as
    // 1, 2, 3. Steps with the same target keep their discovery order.
    std::stable_sort(steps.begin(), steps.end(), [](const Types::TypeInfo* left, const Types::TypeInfo* right) {
        return TargetVersionOf(*left) < TargetVersionOf(*right);
    });
    return steps;
}

std::shared_ptr<ISchemaMigrator> PartialMigrator::CreateMigrator(const Types::TypeInfo& migratorType) const
{
    return migratorType.CreateInstanceAs<ISchemaMigrator>();
}

QCoro::Task<> PartialMigrator::Migrate(Connection connection, ISchemaManager& schemaManager, std::int32_t fromVersion,
                                       std::uint32_t toVersion, Progress progress, std::stop_token cancellationToken)
{
    const std::vector<const Types::TypeInfo*> steps = DiscoverMigrators(fromVersion, toVersion);
    if (steps.empty())
        throw MigrationException(QStringLiteral("Don't know how to migrate from %1 to %2: Found no partial migrators "
                                                "with a proper MigrationAttribute implementing ISchemaMigrator")
                                     .arg(fromVersion)
                                     .arg(toVersion));

    // Filled only when there is a progress receiver, the same condition under which the loop
    // dereferences it. The first report shows zero completed steps out of the total.
    std::optional<SchemaMigrationProgressUpdate> update;
    if (progress) {
        update.emplace(static_cast<std::int32_t>(steps.size()), 0);
        progress->Report(*update);
    }

    // From version 1 with steps for 2 and 3, the first step gets 1 to 2 and the second 2 to 3.
    std::int32_t current = fromVersion;
    for (const Types::TypeInfo* step : steps) {
        QCoro::Task<std::int32_t> partition =
            MigratePartition(current, connection, schemaManager, cancellationToken, *step);
        current = co_await std::move(partition);
        if (progress)
            progress->Report(update->CompleteStep());
    }

    // Both sides are widened to 64 bits because a direct comparison would convert a negative
    // version to unsigned, making -1 equal to 4294967295. If the last step reaches 3 and 5 was
    // asked for, the message says from 3 to 5, and the completed steps stay applied.
    if (static_cast<std::int64_t>(current) != static_cast<std::int64_t>(toVersion))
        throw MigrationException(QStringLiteral("Don't know how to migrate from %1 to %2: Found not enough partial "
                                                "migrators with proper MigrationAttributes implementing ISchemaMigrator")
                                     .arg(current)
                                     .arg(toVersion));
    // Reports a cancellation that arrived during the last step, even though the steps are done.
    // Thrown here it reaches the caller unwrapped, unlike one noticed inside a step.
    Threading::ThrowIfCancellationRequested(cancellationToken);
}

QCoro::Task<std::int32_t> PartialMigrator::MigratePartition(std::int32_t currentVersion, Connection connection,
                                                            ISchemaManager& schemaManager,
                                                            std::stop_token cancellationToken,
                                                            const Types::TypeInfo& migratorType)
{
    const std::shared_ptr<const MigrationAttribute> attribute =
        TypeExtension::FindAtrribute<MigrationAttribute>(migratorType);
    // Zero only fills the error message when the attribute is absent; the throw below prevents any
    // step from running with it.
    const std::uint32_t target = attribute ? attribute->TargetVersion() : 0;
    std::exception_ptr failure;
    // Cancellation, a missing attribute, failed creation and the step's own errors all pass
    // through this block, so each reaches the caller as a MigrationException with the original as
    // its cause.
    try {
        Threading::ThrowIfCancellationRequested(cancellationToken);
        if (!attribute)
            throw System::ArgumentException(
                QStringLiteral("The type %1 carries no MigrationAttribute").arg(migratorType.FullName()),
                QStringLiteral("migratorType"));
        // The local pointer keeps the migrator alive while its coroutine is suspended.
        const std::shared_ptr<ISchemaMigrator> migrator = migratorType.CreateInstanceAs<ISchemaMigrator>();
        // The step gets no progress receiver, since the caller reports whole steps.
        QCoro::Task<> migrate =
            migrator->Migrate(std::move(connection), schemaManager, currentVersion, target, nullptr, cancellationToken);
        co_await std::move(migrate);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        throw MigrationException(QStringLiteral("Unable to partially migrate from schema version %1 to %2 because the "
                                                "migrator of type %3 throw an exception")
                                     .arg(currentVersion)
                                     .arg(target)
                                     .arg(migratorType.FullName()),
                                 failure);
    // The step's declared target is taken as the version reached; it is not read back from the
    // database.
    co_return static_cast<std::int32_t>(target);
}

} // namespace Lumivast::Common::Sqlite::Schema
