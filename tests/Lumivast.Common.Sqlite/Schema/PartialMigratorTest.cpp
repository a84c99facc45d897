/*
 * Checks how schema migration steps are found in a type registry, ordered by target version and
 * run one after another. The migrator creates the steps itself, so a test holds no step object,
 * and the logging steps leave their traces in a shared log that is cleared before each test. Most
 * tests go through the fixture's Migrate helper, which builds a fresh registry, runs the migrator
 * and turns an exception into its message. The later tests run real steps through the schema
 * manager and check the range rules of the progress object.
 */
#include "Lumivast.Common.Sqlite/Schema/PartialMigrator.h"

#include "Lumivast.Common.Sqlite/Database/TableAttribute.h"
#include "Lumivast.Common.Sqlite/Exceptions/MigrationException.h"
#include "Lumivast.Common.Sqlite/Schema/MigrationAttribute.h"
#include "Lumivast.Common.Sqlite/Schema/SchemaManager.h"
#include "Lumivast.Common.Sqlite/Schema/SchemaMigrationProgressUpdate.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Types/TypeRegistry.h"

#include "../TestRecords.h"
#include "SchemaTestModels.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <stop_token>

namespace Lumivast::Common::Sqlite::Tests {

//! What the steps below did, as "{step} {from} {to}".
inline QStringList& StepLog()
{
    // A function-local static gives the steps and the tests one common log. It lives as long as
    // the process, so it has to be cleared between tests.
    static QStringList log;
    return log;
}

//! A stop source a step may stop while it runs.
inline std::stop_source*& StepStopSource()
{
    // Returned by reference so that a test can set the pointer. It does not own the source, so the
    // test must set it back to null before its local source goes away.
    static std::stop_source* source = nullptr;
    return source;
}

} // namespace Lumivast::Common::Sqlite::Tests

namespace Lumivast::Common::Sqlite::Tests::MainSteps {

//! A step logging its call; `Tag` tells two steps of one target apart.
template <int N, char Tag = ' '>
class Step : public ISchemaMigrator
{
public:
    [[nodiscard]] QCoro::Task<> Migrate(Connection, ISchemaManager&, std::int32_t fromVersion, std::uint32_t toVersion,
                                       Progress, std::stop_token) override
    {
        // The default blank adds nothing, so Step<2> run from 1 to 2 logs "2 1 2", while Step<2,
        // 'b'> logs "2b 1 2".
        const QString tag = Tag == ' ' ? QString() : QString(QChar::fromLatin1(Tag));
        StepLog().append(QStringLiteral("%1%2 %3 %4").arg(N).arg(tag).arg(fromVersion).arg(toVersion));
        co_return;
    }
};

template <int N>
class FailingStep : public ISchemaMigrator
{
public:
    [[nodiscard]] QCoro::Task<> Migrate(Connection, ISchemaManager&, std::int32_t, std::uint32_t, Progress,
                                       std::stop_token) override
    {
        throw std::runtime_error("step failed");
        // Never reached, but its presence makes this function a coroutine. The exception is
        // therefore kept in the task and appears when the task is awaited, instead of leaving the
        // call to Migrate directly.
        co_return;
    }
};

//! Stops the shared stop source while it runs.
template <int N>
class CancellingStep : public ISchemaMigrator
{
public:
    [[nodiscard]] QCoro::Task<> Migrate(Connection, ISchemaManager&, std::int32_t fromVersion, std::uint32_t toVersion,
                                       Progress, std::stop_token) override
    {
        StepLog().append(QStringLiteral("cancel %1 %2").arg(fromVersion).arg(toVersion));
        // The pointer is used without a null check, so a test has to set it before running this
        // step. The step itself then ends normally, and it is up to the migrator to notice the
        // stop.
        StepStopSource()->request_stop();
        co_return;
    }
};

//! Carries the annotation that derived steps inherit.
class AnnotatedBase : public ISchemaMigrator
{
};
// This type is registered without an annotation of its own. Its target version has to come from
// the base.
class InheritingStep : public AnnotatedBase
{
public:
    [[nodiscard]] QCoro::Task<> Migrate(Connection, ISchemaManager&, std::int32_t fromVersion, std::uint32_t toVersion,
                                       Progress, std::stop_token) override
    {
        StepLog().append(QStringLiteral("inherited %1 %2").arg(fromVersion).arg(toVersion));
        co_return;
    }
};

//! Annotated, but no migration step.
class NotAStep
{
};

// Steps that change a real database: a column, then a table.
class AddNameColumn : public ISchemaMigrator
{
public:
    [[nodiscard]] QCoro::Task<> Migrate(Connection connection, ISchemaManager&, std::int32_t, std::uint32_t, Progress,
                                       std::stop_token) override
    {
        // SQLite refuses to add a column that already exists, so running this step twice on one
        // database would throw. The last migrator test relies on that to show that no step runs
        // again.
        QCoro::Task<int> alter = connection->ExecuteAsync(QStringLiteral("alter table customers add column Name varchar"));
        (void)co_await std::move(alter);
    }
};
class CreateOrders : public ISchemaMigrator
{
public:
    [[nodiscard]] QCoro::Task<> Migrate(Connection connection, ISchemaManager&, std::int32_t, std::uint32_t, Progress,
                                       std::stop_token) override
    {
        // Unlike the added column, this statement can run again without an error.
        QCoro::Task<int> create = connection->ExecuteAsync(
            QStringLiteral("create table if not exists orders (Id integer primary key, CustomerId bigint)"));
        (void)co_await std::move(create);
    }
};

} // namespace Lumivast::Common::Sqlite::Tests::MainSteps

namespace Lumivast::Common::Sqlite::Tests::MainSteps::Sub {

// Lives one namespace below MainSteps, to show that a filter on MainSteps is no prefix match and
// leaves this step out.
class NestedStep : public ISchemaMigrator
{
public:
    [[nodiscard]] QCoro::Task<> Migrate(Connection, ISchemaManager&, std::int32_t fromVersion, std::uint32_t toVersion,
                                       Progress, std::stop_token) override
    {
        StepLog().append(QStringLiteral("nested %1 %2").arg(fromVersion).arg(toVersion));
        co_return;
    }
};

} // namespace Lumivast::Common::Sqlite::Tests::MainSteps::Sub

namespace Lumivast::Common::Sqlite::Tests {

using namespace MainSteps;
using Exceptions::MigrationException;
using Lumivast::Testing::WaitFor;
using Schema::MigrationAttribute;
using Schema::PartialMigrator;
using Schema::SchemaManager;
using Schema::SchemaMigrationProgressUpdate;

namespace {

// Written with dots, as type names appear in the failure messages.
const QString MainNamespace = QStringLiteral("Lumivast.Common.Sqlite.Tests.MainSteps");

template <typename T>
void AddStep(Types::ModuleInfo& module, std::uint32_t target)
{
    // All three parts matter. The interface entry makes the type count as a step and the
    // annotation gives its target version; a type that has the annotation but not the interface is
    // ignored.
    module.Add<T>().template Implements<ISchemaMigrator>().template With<MigrationAttribute>(target);
}

//! Collects the update objects a migration reports and their counts at each report.
class RecordingProgress : public System::IProgress<SchemaMigrationProgressUpdate>
{
public:
    void Report(const SchemaMigrationProgressUpdate& value) override
    {
        // The address is kept for comparing identity and must not be followed later, since the
        // reference is promised just for this call. The counts are copied at once because the same
        // object goes on changing: read at the end, every entry would show the final count.
        Objects.push_back(&value);
        Completed.push_back(value.CompletedStepsCount());
        Totals.push_back(value.TotalStepsCount());
    }

    std::vector<const SchemaMigrationProgressUpdate*> Objects;
    std::vector<std::int32_t> Completed;
    std::vector<std::int32_t> Totals;
};

} // namespace

class PartialMigratorTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        SqliteTest::SetUp();
        // The log outlives the fixture, so entries of an earlier test would otherwise show up in
        // this one.
        StepLog().clear();
    }

    //! Runs a migrator over a fresh module filled by `fill`; the failure message, or empty.
    QString Migrate(const std::function<void(Types::ModuleInfo&)>& fill, std::int32_t from, std::uint32_t to,
                    const QString& filter = QString(), std::shared_ptr<RecordingProgress> progress = nullptr,
                    std::stop_token token = {})
    {
        // Each call gets its own registry, so steps from one case cannot reach the next. The
        // registry is declared before the migrator, which is given a pointer to the module, and so
        // is destroyed after it.
        Types::TypeRegistry registry;
        Types::ModuleInfo& module = registry.AddModule(QStringLiteral("Steps"));
        fill(module);
        PartialMigrator migrator(&module, filter);
        // The model list is empty because the steps run through this helper ignore the manager. It
        // is there to satisfy the parameter.
        SchemaManager manager(SchemaManager::ModelTypeList{});
        try {
            WaitFor(migrator.Migrate(Async, manager, from, to, std::move(progress), std::move(token)));
        } catch (const System::Exception& error) {
            // The message alone would hide the exception type and the inner error, so the whole
            // exception is kept for the tests. A successful run does not reset it, so it is
            // meaningful just after a non-empty result.
            LastFailure = std::current_exception();
            return error.Message();
        }
        // Empty text stands for success, so callers can compare the result directly with the
        // failure they expect.
        return QString();
    }

    std::exception_ptr LastFailure;
};

TEST_F(PartialMigratorTest, StepsRunInTargetOrderFromTheVersionReached)
{
    // The first number is the version already reached and the second is the target. They are
    // filled in per case below.
    const QString noneFound =
        QStringLiteral("Don't know how to migrate from %1 to %2: Found no partial migrators with a proper "
                       "MigrationAttribute implementing ISchemaMigrator");
    const QString tooFew = QStringLiteral("Don't know how to migrate from %1 to %2: Found not enough partial migrators "
                                          "with proper MigrationAttributes implementing ISchemaMigrator");
    struct Case
    {
        const char* name;
        std::function<void(Types::ModuleInfo&)> fill;
        std::int32_t from;
        std::uint32_t to;
        QString filter;
        QStringList log;
        QString failure;
    };
    // Each step starts from the target of the one before. With a gap, step 3 therefore runs from 1
    // to 3, and of two steps for version 2 the second runs from 2 to 2. In the case with too few
    // steps, 4 lies beyond the target 3, so step 2 runs alone and the message says from 2 and not
    // from 1. The start -1 read as unsigned is 4294967295, above the targets 2 and 3, so no step
    // is found.
    const std::vector<Case> cases = {
        {"registered out of order",
         [](Types::ModuleInfo& m) { AddStep<Step<3>>(m, 3); AddStep<Step<2>>(m, 2); }, 1, 3, QString(),
         {QStringLiteral("2 1 2"), QStringLiteral("3 2 3")}, QString()},
        {"a gap", [](Types::ModuleInfo& m) { AddStep<Step<3>>(m, 3); }, 1, 3, QString(), {QStringLiteral("3 1 3")},
         QString()},
        {"equal targets both run, in registration order",
         [](Types::ModuleInfo& m) {
             // Tag b is registered before a, so sorting by target must keep equal entries in their
             // given order. Sorting them by name would put a first.
             AddStep<Step<3>>(m, 3); AddStep<Step<2, 'b'>>(m, 2); AddStep<Step<2, 'a'>>(m, 2);
         },
         1, 3, QString(), {QStringLiteral("2b 1 2"), QStringLiteral("2a 2 2"), QStringLiteral("3 2 3")}, QString()},
        {"too few steps: the ones found run first",
         [](Types::ModuleInfo& m) { AddStep<Step<2>>(m, 2); AddStep<Step<4>>(m, 4); }, 1, 3, QString(),
         {QStringLiteral("2 1 2")}, tooFew.arg(2).arg(3)},
        {"the lower bound is exclusive", [](Types::ModuleInfo& m) { AddStep<Step<1>>(m, 1); }, 1, 3, QString(), {},
         noneFound.arg(1).arg(3)},
        {"a negative start exceeds every target as unsigned",
         [](Types::ModuleInfo& m) { AddStep<Step<2>>(m, 2); AddStep<Step<3>>(m, 3); }, -1, 3, QString(), {},
         noneFound.arg(-1).arg(3)},
        {"the filter is the exact namespace",
         [](Types::ModuleInfo& m) { AddStep<Sub::NestedStep>(m, 2); AddStep<Step<3>>(m, 3); }, 1, 3, MainNamespace,
         {QStringLiteral("3 1 3")}, QString()},
        {"no filter takes every namespace",
         [](Types::ModuleInfo& m) { AddStep<Sub::NestedStep>(m, 2); AddStep<Step<3>>(m, 3); }, 1, 3, QString(),
         {QStringLiteral("nested 1 2"), QStringLiteral("3 2 3")}, QString()},
        {"an annotated type that is no step is ignored",
         [](Types::ModuleInfo& m) { m.Add<NotAStep>().With<MigrationAttribute>(2u); }, 1, 2, QString(), {},
         noneFound.arg(1).arg(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so the log has to be emptied for each case here.
        StepLog().clear();
        EXPECT_EQ(Migrate(c.fill, c.from, c.to, c.filter), c.failure);
        // Checked for failing cases too, because the steps that ran before the failure leave their
        // entries.
        EXPECT_EQ(StepLog(), c.log);
    }
}

TEST_F(PartialMigratorTest, AnInheritedAnnotationFindsTheDerivedStep)
{
    Types::TypeRegistry registry;
    Types::ModuleInfo& module = registry.AddModule(QStringLiteral("Steps"));
    // The base is no step of its own (not an ISchemaMigrator in the registry); its annotation
    // reaches the derived step.
    module.Add<AnnotatedBase>().With<MigrationAttribute>(2u);
    // The link to the base is registered explicitly, and the inherited annotation is found through
    // it.
    module.Add<InheritingStep>().Base<AnnotatedBase>().Implements<ISchemaMigrator>();
    // Asks for the steps without running them. The lower bound 1 is excluded and the upper bound 2
    // is included, so a target of 2 fits.
    const auto steps = PartialMigrator(&module).DiscoverMigrators(1, 2);
    // One result means that the base, which has the same annotation, was not taken as a step.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], registry.Find<InheritingStep>());
}

TEST_F(PartialMigratorTest, ProgressReportsOneObjectBeforeAndAfterEachStep)
{
    auto progress = std::make_shared<RecordingProgress>();
    EXPECT_EQ(Migrate([](Types::ModuleInfo& m) { AddStep<Step<2>>(m, 2); AddStep<Step<3>>(m, 3); AddStep<Step<4>>(m, 4); },
                      1, 4, QString(), progress),
              QString());
    // Three steps give four reports: 0 before the first step, then one after each. The total stays
    // at 3 throughout.
    EXPECT_EQ(progress->Completed, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(progress->Totals, (std::vector<std::int32_t>{3, 3, 3, 3}));
    ASSERT_EQ(progress->Objects.size(), 4u);
    // Equal addresses prove that one object is updated and reported again. A receiver that wants
    // to keep a state therefore has to copy it.
    for (const auto* object : progress->Objects)
        EXPECT_EQ(object, progress->Objects.front());
}

TEST_F(PartialMigratorTest, AFailingStepStopsTheMigration)
{
    const QString failure = Migrate(
        [](Types::ModuleInfo& m) { AddStep<Step<2>>(m, 2); AddStep<FailingStep<3>>(m, 3); AddStep<Step<4>>(m, 4); }, 1, 4);
    // The versions are those of the failing step, 2 to 3, and not those of the whole migration, 1
    // to 4. The type name includes the template argument.
    EXPECT_EQ(failure, QStringLiteral("Unable to partially migrate from schema version 2 to 3 because the migrator of "
                                      "type Lumivast.Common.Sqlite.Tests.MainSteps.FailingStep<3> throw an exception"));
    // The step's own exception is kept as the inner one, although it is a standard exception and
    // not one of the System types.
    EXPECT_EQ(System::ExceptionMessage(System::ExceptionInner(LastFailure)), QStringLiteral("step failed"));
    // Step 2 had finished before the failure and step 4 was never started.
    EXPECT_EQ(StepLog(), QStringList{QStringLiteral("2 1 2")});
}

TEST_F(PartialMigratorTest, Cancellation)
{
    // Stopped before: the first step is refused inside its partition.
    std::stop_source stopped;
    stopped.request_stop();
    const QString before = Migrate([](Types::ModuleInfo& m) { AddStep<Step<2>>(m, 2); }, 1, 2, QString(), nullptr,
                                   stopped.get_token());
    // A stop noticed at a step is reported as a failure of that step, with the cancellation as its
    // inner exception. The version range is thus still known to the caller.
    EXPECT_TRUE(before.startsWith(QStringLiteral("Unable to partially migrate from schema version 1 to 2")));
    EXPECT_EQ(System::ExceptionTypeName(System::ExceptionInner(LastFailure)),
              QStringLiteral("System.OperationCanceledException"));
    EXPECT_TRUE(StepLog().isEmpty());

    // Stopped during the last step: the steps are done, and the migration ends as cancelled.
    std::stop_source during;
    // Points the step at a local source. It is set back to null after the run, so no later step
    // finds a pointer to a destroyed object.
    StepStopSource() = &during;
    const QString after = Migrate([](Types::ModuleInfo& m) { AddStep<CancellingStep<2>>(m, 2); }, 1, 2, QString(),
                                  nullptr, during.get_token());
    StepStopSource() = nullptr;
    // Here the cancellation is the outer exception itself, not wrapped as above, because no step
    // failed.
    EXPECT_EQ(System::ExceptionTypeName(LastFailure), QStringLiteral("System.OperationCanceledException"));
    EXPECT_FALSE(after.isEmpty());
    EXPECT_EQ(StepLog(), QStringList{QStringLiteral("cancel 1 2")});
}

TEST_F(PartialMigratorTest, NullModulesAreRefusedByIndex)
{
    Types::TypeRegistry registry;
    const Types::ModuleInfo& module = registry.AddModule(QStringLiteral("Steps"));
    try {
        PartialMigrator(std::vector<const Types::ModuleInfo*>{&module, nullptr});
        FAIL();
    } catch (const System::ArgumentNullException& error) {
        // The null entry is reported by its position counted from zero, so the second module is
        // [1].
        EXPECT_EQ(error.ParamName(), QStringLiteral("discoveryAssemblies[1]"));
    }
    try {
        // The cast chooses the constructor for a single module. Its null is reported as index 0,
        // as if it were a list of one.
        PartialMigrator(static_cast<const Types::ModuleInfo*>(nullptr));
        FAIL();
    } catch (const System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("discoveryAssemblies[0]"));
    }
}

TEST_F(PartialMigratorTest, MigratesARealDatabaseThroughTheSchemaManager)
{
    using SchemaModels::Customer;
    using SchemaModels::NarrowCustomer;
    using SchemaModels::Order;

    // Version 1 of the schema: customers without a name.
    WaitFor(SchemaManager(SchemaManager::ModelTypeList{Database::RecordType::Of<NarrowCustomer>()}, nullptr, nullptr, 1)
                .Update(Async));
    // The last constructor argument, 1, is the target version, and the update stores it in
    // SQLite's user_version. The next update starts from this number.
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("pragma user_version"))), 1);

    Types::TypeRegistry registry;
    Types::ModuleInfo& steps = registry.AddModule(QStringLiteral("Steps"));
    // Registered with target 3 before target 2, so the migrator has to sort them.
    AddStep<CreateOrders>(steps, 3);
    AddStep<AddNameColumn>(steps, 2);
    SchemaManager current(SchemaManager::ModelTypeList{Database::RecordType::Of<Customer>(), Database::RecordType::Of<Order>()},
                          nullptr, nullptr, 3);
    // The filter limits the migrator to the steps directly in MainSteps, where both registered
    // steps live.
    current.SetMigrator(std::make_shared<PartialMigrator>(&steps, MainNamespace));
    WaitFor(current.Update(Async));

    // Both steps ran, taking the database from 1 through 2 to 3.
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("pragma user_version"))), 3);
    // The second column is the Name added by the step. The orders table has its key and
    // CustomerId.
    EXPECT_EQ(Connection->Lock()->GetTableInfo(QStringLiteral("customers")).size(), 2u);
    EXPECT_EQ(Connection->Lock()->GetTableInfo(QStringLiteral("orders")).size(), 2u);
    // Up to date: a second update changes nothing and runs no step (the column would exist).
    WaitFor(current.Update(Async));

    // One step more than the code has: the version stays, what ran stays.
    current.SetTargetSchemaVersion(4);
    // The steps reach versions 2 and 3, and neither lies above the stored 3, so nothing leads to
    // 4. The stored version must not move to a target that was not reached.
    EXPECT_THROW(WaitFor(current.Update(Async)), MigrationException);
    EXPECT_EQ(WaitFor(Async->ExecuteScalarAsync<int>(QStringLiteral("pragma user_version"))), 3);
}

TEST(SchemaMigrationProgressUpdateTest, RangeChecks)
{
    struct Case
    {
        std::int32_t total;
        std::int32_t completed;
        bool valid;
    };
    // The rule is 0 <= completed <= total, with both ends allowed: 0 of 0 and 3 of 3 are valid,
    // while 4 of 3 and negative numbers are not.
    const std::vector<Case> cases = {{0, 0, true}, {3, 3, true}, {3, 0, true}, {-1, 0, false}, {3, 4, false}, {3, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.completed);
        if (c.valid)
            EXPECT_NO_THROW(SchemaMigrationProgressUpdate(c.total, c.completed));
        else
            EXPECT_THROW(SchemaMigrationProgressUpdate(c.total, c.completed), System::ArgumentOutOfRangeException);
    }

    SchemaMigrationProgressUpdate update(2, 1);
    // Returns the object itself and no copy, so the advanced object can be passed on in the same
    // expression.
    EXPECT_EQ(&update.CompleteStep(), &update);
    EXPECT_EQ(update.CompletedStepsCount(), 2);
    // At 2 of 2 another step would break the range rule. The check must come before the change, so
    // the count is still 2 after the exception.
    EXPECT_THROW(update.CompleteStep(), System::ArgumentOutOfRangeException);
    EXPECT_EQ(update.CompletedStepsCount(), 2);
    EXPECT_THROW(update.SetTotalStepsCount(-1), System::ArgumentOutOfRangeException);
}

} // namespace Lumivast::Common::Sqlite::Tests
