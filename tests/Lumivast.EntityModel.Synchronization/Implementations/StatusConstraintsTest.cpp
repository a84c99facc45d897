/*
 * Checks the rules by which a record moves between synchronization statuses, and the helpers
 * around them. A status pairs a name with a meaning; a set of constraints looks up the names of
 * the current and the wanted status and lets a table of meanings decide. The tests go from the
 * bare table and the lookup to the two ways of applying a transition to a record, one reporting
 * the result and one throwing. The last ones cover the order and identity of status sets and the
 * setters that store a synchronization error.
 */
#include "Lumivast.EntityModel.Synchronization/Exceptions/InvalidStatusException.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/StatusConstraintViolationException.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationSemanticException.h"
#include "Lumivast.EntityModel.Synchronization/Extensions/SynchronizableStatusConstrainsExtensions.h"
#include "Lumivast.EntityModel.Synchronization/Extensions/SynchronizationSemanticsExtensions.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/AllowAllTransitionsSynchronizableStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/DefaultEntitySynchronizationErrorSetter.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/DefaultTransitionsSynchronizableStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/NoopEntitySynchronizationErrorSetter.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Implementations {

using Exceptions::InvalidStatusException;
using Exceptions::StatusConstraintViolationException;
using Exceptions::SynchronizationSemanticException;
using Extensions::SynchronizableStatusConstrainsExtensions;
using Tests::LogCapture;
using Tests::MakeMould;
using S = SynchronizationSemantics;

namespace {

// Compared with the captured log, so it must match the logged text exactly.
const QString NullStatusLine = QStringLiteral("Found null statusName! Defaulting to insert!");

// The default constraints, looked up by record type. They hold the four statuses insert, update,
// delete and ok.
std::shared_ptr<ISynchronizableStatusConstraints> EngineConstraints()
{
    return SimpleStatusConstraints::DefaultCollection()->ConstraintsForSynchronizable<Tests::Mould>();
}

} // namespace

// All sixteen pairs are tried. No status may follow itself, and nothing may follow delete, so a
// deletion is final.
TEST(StatusConstraintsTest, EveryPairOfMeaningsAgainstTheTransitionTable)
{
    const auto constraints = EngineConstraints();
    // The order here fixes the meaning of rows and columns: update is index 1 and delete index 2,
    // so allowed[1][2] says that update may become delete. Reordering the names means reordering
    // the table.
    const std::vector<QString> names = {"insert", "update", "delete", "ok"};
    // Rows: from; columns: to, in the order of `names`.
    const bool allowed[4][4] = {
        /* insert */ {false, false, false, true},
        /* update */ {false, false, true, true},
        /* delete */ {false, false, false, false},
        /* ok     */ {false, true, true, false},
    };
    for (std::size_t from = 0; from < names.size(); ++from)
        for (std::size_t to = 0; to < names.size(); ++to)
            EXPECT_EQ(constraints->IsTransitionToStatusValid(names[from], names[to]), allowed[from][to])
                << names[from].toStdString() << " -> " << names[to].toStdString();

    // Retrieval belongs to no engine status; the table names it nowhere.
    const DefaultTransitionsSynchronizableStatusConstraints withRetrieval(
        std::vector<SynchronizableStatus>{{"fetch", S::Retrieval}, {"ok", S::Unmodified}});
    // Refused in both directions, although ok can be reached from the other three statuses.
    EXPECT_FALSE(withRetrieval.IsTransitionToStatusValid(QStringLiteral("fetch"), QStringLiteral("ok")));
    EXPECT_FALSE(withRetrieval.IsTransitionToStatusValid(QStringLiteral("ok"), QStringLiteral("fetch")));
}

// Names are matched case by case and letter by letter; an unknown one throws, while a null one
// falls back to insert with a log line.
TEST(StatusConstraintsTest, StatusLookupIsExactAndANullNameMeansInsert)
{
    const auto constraints = EngineConstraints();
    EXPECT_EQ(constraints->StatusWithIdentifier(QStringLiteral("update")).Semantic(), S::Update);
    try {
        (void)constraints->StatusWithIdentifier(QStringLiteral("OK"));
        FAIL();
    } catch (const InvalidStatusException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No status with identifier OK found"));
    }
    // Created after the earlier lookups, so the count covers the null lookup alone.
    LogCapture log;
    EXPECT_EQ(constraints->StatusWithIdentifier(QString()).Identifier(), QStringLiteral("insert"));
    EXPECT_EQ(log.Count(NullStatusLine), 1);
    // The fallback to insert belongs to the lookup. Asking about a transition with a null name is
    // an argument error.
    EXPECT_THROW((void)constraints->IsTransitionToStatusValid(QString(), QStringLiteral("ok")),
                 Common::System::ArgumentNullException);
}

// The three results are told apart here: NoChange for the status already held, Invalid for a
// refused move, Changed once the new status is written.
TEST(StatusConstraintsTest, TryTransitionReportsWithoutThrowing)
{
    const auto constraints = EngineConstraints();
    const SynchronizableStatus deleted(QStringLiteral("delete"), S::Deletion);
    const SynchronizableStatus updated(QStringLiteral("update"), S::Update);
    const SynchronizableStatus ok(QStringLiteral("ok"), S::Unmodified);

    auto row = MakeMould("a", "delete");
    // Equality has to be tested before the table, which refuses delete to delete and would make
    // this Invalid.
    EXPECT_EQ(constraints->TryTransitionToStatus(row.get(), deleted), SyncStatusTransition::NoChange);
    EXPECT_EQ(constraints->TryTransitionToStatus(row.get(), updated), SyncStatusTransition::Invalid);
    EXPECT_EQ(row->SyncStatus, QStringLiteral("delete"));

    LogCapture log;
    auto fresh = MakeMould("b");
    // A record without a status counts as insert, and insert may not become delete. The refusal
    // leaves the status null and does not write the assumed insert into the record.
    EXPECT_EQ(constraints->TryTransitionToStatus(fresh.get(), deleted), SyncStatusTransition::Invalid);
    EXPECT_TRUE(fresh->SyncStatus.isNull());
    // One attempt logs the fallback once, so the missing status is looked up a single time.
    EXPECT_EQ(log.Count(NullStatusLine), 1);
    // The same assumed insert may become ok, and only now is a status stored.
    EXPECT_EQ(constraints->TryTransitionToStatus(fresh.get(), ok), SyncStatusTransition::Changed);
    EXPECT_EQ(fresh->SyncStatus, QStringLiteral("ok"));

    // An unknown stored status is an error, not a refusal.
    auto odd = MakeMould("c", "archived");
    EXPECT_THROW((void)constraints->TryTransitionToStatus(odd.get(), ok), InvalidStatusException);
}

// The throwing form writes the status on success and otherwise leaves the record as it was.
TEST(StatusConstraintsTest, TransitionToStatusThrowsWithBothStatusesAndTheRow)
{
    const auto constraints = EngineConstraints();
    auto changed = MakeMould("a", "update");
    constraints->TransitionToStatus(changed.get(), QStringLiteral("ok"));
    EXPECT_EQ(changed->SyncStatus, QStringLiteral("ok"));
    // No shortcut for an unchanged status.
    EXPECT_THROW(constraints->TransitionToStatus(changed.get(), QStringLiteral("ok")), StatusConstraintViolationException);

    auto inserted = MakeMould("b", "insert");
    try {
        constraints->TransitionToStatus(inserted.get(), QStringLiteral("update"));
        FAIL();
    } catch (const StatusConstraintViolationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A transition from insert to update is not valid for Mould with entity ")
                                   + inserted->ToString());
    }
    EXPECT_EQ(inserted->SyncStatus, QStringLiteral("insert"));
    // An unknown target name is a failed lookup, so it raises a different exception from a known
    // but forbidden target.
    EXPECT_THROW(constraints->TransitionToStatus(inserted.get(), QStringLiteral("gone")), InvalidStatusException);
}

// Order matters because the first status with a meaning is the one that gets picked.
TEST(StatusConstraintsTest, StatusSetsKeepTheirOrderAndMeanings)
{
    const auto constraints = EngineConstraints();
    EXPECT_EQ(SynchronizableStatusConstrainsExtensions::FirstStatusWithSemantics(*constraints, S::Insertion)->Identifier(), "insert");
    EXPECT_EQ(SynchronizableStatusConstrainsExtensions::FirstStatusWithSemantics(*constraints, S::Unmodified)->Identifier(), "ok");
    // A meaning that no status has gives an empty result here, while the enforcing form below
    // throws and names the meaning.
    EXPECT_FALSE(SynchronizableStatusConstrainsExtensions::FirstStatusWithSemantics(*constraints, S::Retrieval));
    try {
        (void)SynchronizableStatusConstrainsExtensions::EnforceFirstStatusWithSemantics(*constraints, S::Retrieval);
        FAIL();
    } catch (const SynchronizationSemanticException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Found no synchronization status with Retrieval semantic in status constraints"));
    }

    std::vector<QString> order;
    for (const auto& status : *constraints->ValidStatus())
        order.push_back(status.Identifier());
    EXPECT_EQ(order, (std::vector<QString>{"insert", "update", "delete", "ok"}));

    const auto basic = SimpleStatusConstraints::BasicInsertUpdateDeleteStatusSet();
    // Pointers are compared: each call builds a set of its own, so callers do not share one.
    EXPECT_NE(basic, SimpleStatusConstraints::BasicInsertUpdateDeleteStatusSet());
    // This set starts with ok, unlike the engine's order above, which starts with insert.
    EXPECT_EQ((*basic)[0].Identifier(), QStringLiteral("ok"));
    const AllowAllTransitionsSynchronizableStatusConstraints all(basic);
    // The constraints hand back the very set they were given, not a copy.
    EXPECT_EQ(all.ValidStatus(), basic);
    // The default table forbids this pair, so it shows that the table is not consulted.
    EXPECT_TRUE(all.IsTransitionToStatusValid(QStringLiteral("delete"), QStringLiteral("insert")));
    // Two of the three entries are named ok but differ in meaning. Only two statuses remain, so
    // duplicates are recognised by name alone.
    const std::vector<SynchronizableStatus> twice = {{"ok", S::Unmodified}, {"ok", S::Deletion}, {"x", S::Update}};
    const auto many = SimpleStatusConstraints::AnyTransitionsCollection(twice);
    // Any type can be asked for, even int; the collection gives the same kind of constraints
    // without needing a synchronizable record.
    EXPECT_EQ(many->ConstraintsForSynchronizable<int>()->ValidStatus()->size(), 2u);

    EXPECT_THROW(SynchronizableStatus(QString(), S::Update), Common::System::ArgumentNullException);
    EXPECT_THROW(SimpleSynchronizableStatusConstraintsCollection(nullptr), Common::System::ArgumentNullException);
    // A deletion counts as a change still to be sent, a retrieval does not.
    EXPECT_TRUE(Extensions::SynchronizationSemanticsExtensions::IsModified(S::Deletion));
    EXPECT_FALSE(Extensions::SynchronizationSemanticsExtensions::IsModified(S::Retrieval));
}

// The return value tells whether the error was written to the record.
TEST(StatusConstraintsTest, ErrorSettersWriteOnlyTheError)
{
    auto row = MakeMould("a", "update");
    const auto failure = std::make_exception_ptr(Common::System::InvalidOperationException(QStringLiteral("server said no")));
    // The setter that does nothing goes first, while the record's error is still null; after the
    // other one this check could not tell them apart.
    EXPECT_FALSE(NoopEntitySynchronizationErrorSetter().SetSynchronizationError(*row, failure));
    EXPECT_TRUE(row->SyncError.isNull());
    EXPECT_TRUE(DefaultEntitySynchronizationErrorSetter().SetSynchronizationError(*row, failure));
    // Only the exception's message is stored, without its type.
    EXPECT_EQ(row->SyncError, QStringLiteral("server said no"));
    // Recording a failure leaves the status at update.
    EXPECT_EQ(row->SyncStatus, QStringLiteral("update"));
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations
