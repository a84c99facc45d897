/*
 * Checks the repository layer that turns an application's inserts, updates and deletes into sync
 * statuses. A write moves the row's status along the permitted transitions and then stores the
 * row, while a deletion the server must hear of stays in the table as a marked row. The tests seed
 * rows through the plain repository underneath, act through the sync-state one and read the stored
 * row back. Marks for creates already sent and the list of unsettled deletions live in the same
 * database, and they decide what a deletion leaves behind.
 */
#include "Lumivast.EntityModel.Synchronization/EntityManagement/SentCreations.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/SyncStateEntityManager.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/InvalidStatusException.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationSemanticException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserLog.h"
#include "tests/Lumivast.EntityModel.Synchronization/TestEntityDefinition.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteException.h"

#include "Lumivast.EntityModel/UniqueConstraintViolationException.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/System/AggregateException.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

using Common::Linq::Expressions::Col;
using Implementations::SimpleStatusConstraints;
using Lumivast::Testing::WaitFor;
using Tests::MakeMould;
using Tests::Mould;

class SyncStateEntityRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Connection = _folder.Open();
        WaitFor(Connection->CreateTableAsync<Mould>());
        // The manager is not given this object. A mark made through it reaches the repository
        // through the database.
        Sent = std::make_shared<const SentCreations>(Connection);
        Manager = std::make_shared<SyncStateEntityManager>(Tests::TestEntityDefinition().CreateEntityManager(Connection),
                                                           SimpleStatusConstraints::DefaultCollection(),
                                                           std::make_shared<const UnsettledDeletions>(Connection));
        Repository = Manager->RepositoryFor<Mould>();
    }

    //! The row as stored, or null.
    std::shared_ptr<Mould> Stored(const QUuid& id)
    {
        // Reads below the sync-state layer, because that layer hides rows with status "delete" and
        // would make them look removed.
        return WaitFor(Repository->Repository()->FetchOne(Col(&Mould::Id) == id));
    }
    //! A row written past the sync-state layer with the given status.
    std::shared_ptr<Mould> Plain(const QString& name, const QString& status)
    {
        // The plain repository applies no status rules, so a test can start from a status that
        // normal use reaches only in several steps.
        auto row = MakeMould(name, status);
        EXPECT_TRUE(WaitFor(Repository->Repository()->Insert(row)));
        return row;
    }

    //! Whether the deletion of the row is kept as unsettled.
    bool Unsettled(const QUuid& id)
    {
        // Zero means the deletion left nothing to remember, either because no create was sent or
        // because the row was not deleted.
        return WaitFor(Connection->ExecuteScalarAsync<int>(
                   QStringLiteral("select count(*) from UnsettledDeletion where RowId = ? and TableName = 'Mould'"), {id}))
            == 1;
    }

    Lumivast::Testing::TemporaryDatabaseFolder _folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Connection;
    std::shared_ptr<const SentCreations> Sent;
    std::shared_ptr<SyncStateEntityManager> Manager;
    std::shared_ptr<Generics::ISyncStateEntityRepository<Mould>> Repository;
};

// Runs each operation against the starting statuses and compares the return value, the status on
// the object and the stored row.
TEST_F(SyncStateEntityRepositoryTest, TheWriteTable)
{
    enum class Op { Insert, Update, Delete };
    enum class Kept { Absent, Row };
    // The status on the object and the stored row are listed apart because they can differ:
    // deleting a row with status "insert" removes it from the table, while the object still says
    // "insert".
    struct Case
    {
        const char* name;
        const char* before; // null: a new row without status (not in the table)
        Op op;
        // False means the write was refused without an exception, as for an update of a row
        // waiting for deletion.
        bool result;
        const char* statusAfter; // null: no status / row gone
        Kept stored;
        const char* storedStatus;
    };
    const Case cases[] = {
        {"new row, insert", nullptr, Op::Insert, true, "insert", Kept::Row, "insert"},
        {"new row, update inserts", nullptr, Op::Update, true, "insert", Kept::Row, "insert"},
        {"new row, delete refused", nullptr, Op::Delete, false, nullptr, Kept::Absent, nullptr},
        {"insert row, update stays insert", "insert", Op::Update, true, "insert", Kept::Row, "insert"},
        {"insert row, delete removes it", "insert", Op::Delete, true, "insert", Kept::Absent, nullptr},
        {"ok row, update marks it", "ok", Op::Update, true, "update", Kept::Row, "update"},
        {"ok row, delete marks it", "ok", Op::Delete, true, "delete", Kept::Row, "delete"},
        {"update row, update stays update", "update", Op::Update, true, "update", Kept::Row, "update"},
        {"update row, delete marks it", "update", Op::Delete, true, "delete", Kept::Row, "delete"},
        {"delete row, update refused", "delete", Op::Update, false, "delete", Kept::Row, "delete"},
        {"delete row, delete again", "delete", Op::Delete, true, "delete", Kept::Row, "delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = c.before ? Plain(QStringLiteral("before"), QString::fromLatin1(c.before)) : MakeMould("new");
        // Changed on the object only, after the row was stored as "before". The stored name
        // therefore shows whether the operation wrote.
        row->Name = QStringLiteral("after");
        bool result = false;
        // Created anew for each case, so the count below covers one operation.
        Tests::LogCapture log;
        switch (c.op) {
        case Op::Insert:
            result = WaitFor(Repository->Insert(row));
            break;
        case Op::Update:
            result = WaitFor(Repository->Update(row));
            break;
        case Op::Delete:
            result = WaitFor(Repository->Delete(row));
            break;
        }
        EXPECT_EQ(result, c.result);
        // Qt treats a null and an empty string as equal here, so this does not tell the two apart.
        EXPECT_EQ(row->SyncStatus, c.statusAfter ? QString::fromLatin1(c.statusAfter) : QString());
        const auto stored = Stored(row->Id);
        ASSERT_EQ(stored != nullptr, c.stored == Kept::Row);
        if (stored) {
            EXPECT_EQ(stored->SyncStatus, QString::fromLatin1(c.storedStatus));
            // A refused or needless write writes nothing.
            const bool written = c.result && !(c.before && QByteArray(c.before) == "delete");
            // A second delete of a "delete" row returns true but writes nothing, so its name stays
            // "before". An update of that row returns false and leaves the name as well.
            EXPECT_EQ(stored->Name, written ? QStringLiteral("after") : QStringLiteral("before"));
        }
        // A missing status is taken as an insertion and logged once. The delete still returns
        // false, as there is no stored row to remove.
        if (!c.before && c.op == Op::Delete) {
            EXPECT_EQ(log.Count(QStringLiteral("Found null statusName! Defaulting to insert!")), 1);
        }
    }
}

// A create sent for a row may have reached the server although no reply said so: deleting the
// row then leaves a deletion for the server. A row marked only while it waits for its insertion.
TEST_F(SyncStateEntityRepositoryTest, ADeletedInsertionWhoseCreateWasSentStaysAsADeletion)
{
    const auto sent = Plain(QStringLiteral("sent"), QStringLiteral("insert"));
    const auto notSent = Plain(QStringLiteral("never sent"), QStringLiteral("insert"));
    const auto confirmed = Plain(QStringLiteral("confirmed"), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor(Sent->MarkIfPending(*sent, QStringLiteral("insert"))));
    // Only a stored row whose status is the given one gets a mark. This row is "ok" and the next
    // one is not in the table, so both are refused.
    EXPECT_FALSE(WaitFor(Sent->MarkIfPending(*confirmed, QStringLiteral("insert"))));
    EXPECT_FALSE(WaitFor(Sent->MarkIfPending(*MakeMould("not stored"), QStringLiteral("insert"))));
    EXPECT_TRUE(WaitFor(Sent->WasSent<Mould>(sent->Id)));
    EXPECT_FALSE(WaitFor(Sent->WasSent<Mould>(confirmed->Id)));

    // One call, two outcomes: the row whose create was sent becomes "delete" and stays, the other
    // is removed at once because the server cannot know it.
    EXPECT_TRUE(WaitFor(Repository->Delete(std::vector{sent, notSent})));
    EXPECT_EQ(sent->SyncStatus, QStringLiteral("delete"));
    ASSERT_NE(Stored(sent->Id), nullptr);
    EXPECT_EQ(Stored(sent->Id)->SyncStatus, QStringLiteral("delete"));
    // The row is still in the table, but reads through the sync-state layer no longer show it.
    EXPECT_EQ(WaitFor(Repository->FetchOne(Col(&Mould::Id) == sent->Id)), nullptr);
    EXPECT_EQ(Stored(notSent->Id), nullptr);
    // The create may still land after the deletion was answered: the id is kept.
    EXPECT_TRUE(Unsettled(sent->Id));
    EXPECT_FALSE(Unsettled(notSent->Id));

    // The mark goes once the row is no longer a pending insertion.
    WaitFor(Sent->ForgetSettled<Mould>(QStringLiteral("insert")));
    // The deletion moved the status from "insert" to "delete", so the mark no longer belongs to a
    // pending insertion and is dropped.
    EXPECT_FALSE(WaitFor(Sent->WasSent<Mould>(sent->Id)));
}

// The row object may have been read before a run confirmed, sent or deleted the row: the deletion
// goes by the row as stored and by its sent mark, and the object takes the stored outcome.
TEST_F(SyncStateEntityRepositoryTest, ADeletionGoesByTheStoredRow)
{
    // The status the caller holds is set apart from the one in the table, so each case is a row
    // object that has gone stale, or a row stored without status.
    struct Case
    {
        const char* name;
        const char* objectStatus;
        const char* storedStatus; // null: no stored row
        bool marked;
        bool result;
        const char* statusAfter; // null: no stored row
        bool unsettled;
    };
    // In the first case the object still says "insert". Going by that, the row would simply be
    // removed and the server would keep its copy; the stored "ok" makes it a deletion to send
    // instead.
    const Case cases[] = {
        {"read pending, confirmed since", "insert", "ok", false, true, "delete", false},
        {"read pending, confirmed and edited since", "insert", "update", false, true, "delete", false},
        {"read pending, sent since", "insert", "insert", true, true, "delete", true},
        {"read confirmed, deleted since", "ok", "delete", false, true, "delete", false},
        {"read confirmed, gone since", "ok", nullptr, false, false, nullptr, false},
        {"stored without status", "ok", "", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = MakeMould("stale", QString::fromLatin1(c.objectStatus));
        if (c.storedStatus) {
            // The copy has the same id as the object and differs only in status, which makes the
            // object a stale view of the stored row.
            auto stored = std::make_shared<Mould>(*row);
            stored->SyncStatus = *c.storedStatus ? QString::fromLatin1(c.storedStatus) : QString();
            ASSERT_TRUE(WaitFor(Repository->Repository()->Insert(stored)));
        }
        if (c.marked) {
            // The mark is checked against the stored status, so the row has to be inserted first.
            ASSERT_TRUE(WaitFor(Sent->MarkIfPending(*row, QStringLiteral("insert"))));
        }
        EXPECT_EQ(WaitFor(Repository->Delete(row)), c.result);
        const auto stored = Stored(row->Id);
        ASSERT_EQ(stored != nullptr, c.statusAfter != nullptr);
        if (stored) {
            EXPECT_EQ(stored->SyncStatus, *c.statusAfter ? QString::fromLatin1(c.statusAfter) : QString());
        }
        // Only a deletion that succeeded promises a status on the object; for a refused one
        // nothing is checked here.
        if (c.result) {
            EXPECT_EQ(row->SyncStatus, QStringLiteral("delete"));
        }
        // True for the marked case alone: there a create may still reach the server after the
        // deletion. A row already confirmed needs no such record.
        EXPECT_EQ(Unsettled(row->Id), c.unsettled);
    }
}

// An insert is accepted only for a row that has no status yet. A status outside the constraints
// raises an exception in updates and deletes, unlike a refused transition, which returns false.
TEST_F(SyncStateEntityRepositoryTest, InsertOfARowWithAnyStatusAndUnknownStatusesFail)
{
    for (const char* status : {"insert", "ok", "update", "delete", ""}) {
        auto row = Plain(QStringLiteral("x"), QString::fromLatin1(status));
        // Caught by hand so that the message can be compared, including the row's own text.
        try {
            (void)WaitFor(Repository->Insert(row));
            FAIL() << status;
        } catch (const Exceptions::InvalidStatusException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot insert entity %1, it was already inserted or marked as inserted")
                                       .arg(row->ToString()));
        }
        // The refused insert must not alter the object, or a later write would start from a wrong
        // status.
        EXPECT_EQ(row->SyncStatus, QString::fromLatin1(status));
    }
    auto odd = Plain(QStringLiteral("odd"), QStringLiteral("archived"));
    EXPECT_THROW((void)WaitFor(Repository->Update(odd)), Exceptions::InvalidStatusException);
    EXPECT_THROW((void)WaitFor(Repository->Delete(odd)), Exceptions::InvalidStatusException);
    // The stored status is unchanged, so the check came before the write.
    EXPECT_EQ(Stored(odd->Id)->SyncStatus, QStringLiteral("archived"));
}

// The writes mark the row object first. A write that fails (here: another connection holds the
// write lock, and no wait is allowed) gives it back its status, so the same object is saved once
// the cause is gone: kept "insert", a new row could never be inserted again ("already inserted"),
// and kept "delete", a deletion tried again was taken as done and never written.
TEST_F(SyncStateEntityRepositoryTest, AFailedWriteLeavesTheRowAsItWasAndTheSameObjectIsSavedAfterwards)
{
    enum class Op { Insert, Update, Delete };
    struct Case
    {
        const char* name;
        const char* before; // null: a new row without status (not in the table)
        bool createSent;
        Op op;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"new row, insert", nullptr, false, Op::Insert, "insert"},
        {"new row, update", nullptr, false, Op::Update, "insert"},
        {"ok row, update", "ok", false, Op::Update, "update"},
        {"ok row, delete", "ok", false, Op::Delete, "delete"},
        {"insertion whose create was sent, delete", "insert", true, Op::Delete, "delete"},
    };
    // Lets the same operation run twice on the same object, first while the database is locked and
    // then after the lock is gone.
    const auto write = [this](Op op, const std::shared_ptr<Mould>& row) {
        switch (op) {
        case Op::Insert:
            return WaitFor(Repository->Insert(row));
        case Op::Update:
            return WaitFor(Repository->Update(row));
        case Op::Delete:
            return WaitFor(Repository->Delete(row));
        }
        return false;
    };
    // Without a wait SQLite reports the lock at once. Waiting could not help here, since the lock
    // is released by this same thread after the write has failed.
    Connection->SynchronousConnection()->Lock()->SetBusyTimeout(std::chrono::milliseconds(0));
    const auto other = _folder.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row and its sent mark are written before the lock is taken, as they need the write
        // lock themselves.
        auto row = c.before ? Plain(QStringLiteral("before"), QString::fromLatin1(c.before)) : MakeMould("new");
        if (c.createSent) {
            EXPECT_TRUE(WaitFor(Sent->MarkIfPending(*row, QStringLiteral("insert"))));
        }
        // Taken after the setup and before the failing write, so it is the status the object must
        // return to.
        const QString statusBefore = row->SyncStatus;
        row->Name = QStringLiteral("after");

        // "begin immediate" takes the write lock straight away, although nothing is written in
        // this transaction.
        other->SynchronousConnection()->Lock()->Execute(QStringLiteral("begin immediate"));
        EXPECT_THROW((void)write(c.op, row), Common::Sqlite::Database::SQLiteException);
        // Must come before the second attempt, which would otherwise fail in the same way.
        other->SynchronousConnection()->Lock()->Execute(QStringLiteral("rollback"));
        // For the new row the status goes from none to "insert" and back to none. For the "ok" row
        // being deleted it goes to "delete" and back to "ok".
        EXPECT_EQ(row->SyncStatus, statusBefore);

        EXPECT_TRUE(write(c.op, row));
        const auto stored = Stored(row->Id);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->SyncStatus, QString::fromLatin1(c.storedAfter));
        // The name shows that the second attempt really wrote the row and did not just return
        // true.
        EXPECT_EQ(stored->Name, QStringLiteral("after"));
    }
}

// Stores one row for each of four statuses and one without, then reads them through every kind of
// read the layer offers here: Fetch, FetchOne and Query.
TEST_F(SyncStateEntityRepositoryTest, ReadsHideRowsWaitingForDeletionAndRowsWithoutStatus)
{
    for (const char* status : {"ok", "insert", "update", "delete"})
        Plain(QString::fromLatin1(status), QString::fromLatin1(status));
    Plain(QStringLiteral("none"), QString());

    // Sorted because the reads ask for no order, so the comparison must not depend on it.
    auto names = [](const std::vector<std::shared_ptr<Mould>>& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << row->Name;
        list.sort();
        return list;
    };
    EXPECT_EQ(names(WaitFor(Repository->Fetch())), (QStringList{"insert", "ok", "update"}));
    // The caller's condition is added to the status filter and does not replace it: the name
    // "delete" also differs from "ok", yet that row is not returned.
    EXPECT_EQ(names(WaitFor(Repository->Fetch(Col(&Mould::Name) != QStringLiteral("ok")))), (QStringList{"insert", "update"}));
    EXPECT_EQ(WaitFor(Repository->FetchOne(Col(&Mould::Name) == QStringLiteral("delete"))), nullptr);
    EXPECT_NE(WaitFor(Repository->FetchOne(Col(&Mould::Name) == QStringLiteral("ok"))), nullptr);
    // The query already carries the status filter when the caller adds a condition, so the row
    // without status stays hidden.
    EXPECT_EQ(names(WaitFor(Repository->Query()->Where(Col(&Mould::Name) == QStringLiteral("none"))->Fetch())), QStringList());
    // The plain repository still counts five, so the two missing rows are hidden and not deleted.
    EXPECT_EQ(WaitFor(Repository->Repository()->Count()), 5);
}

// Covers writes of several rows: a status error ends the sequence at once, while a database
// failure is held back until the other rows have been tried.
TEST_F(SyncStateEntityRepositoryTest, SequenceWrites)
{
    // An empty sequence has no row that could fail, so it counts as success.
    EXPECT_TRUE(WaitFor(Repository->Insert(std::vector<std::shared_ptr<Mould>>{})));

    auto a = MakeMould("a");
    auto b = MakeMould("b");
    EXPECT_TRUE(WaitFor(Repository->Insert({a, b})));
    EXPECT_EQ(WaitFor(Repository->Fetch()).size(), 2u);

    // A status error stops the sequence before that row; the rows before it stay written.
    auto c = MakeMould("c");
    auto d = MakeMould("d");
    // c is written first. Then a is refused, as it has had status "insert" since the call above,
    // and d is never reached.
    EXPECT_THROW((void)WaitFor(Repository->Insert({c, a, d})), Exceptions::InvalidStatusException);
    EXPECT_NE(Stored(c->Id), nullptr);
    EXPECT_EQ(Stored(d->Id), nullptr);

    // A database failure of one row does not stop the others; the failure is raised at the end.
    auto e = MakeMould("e");
    auto clash = MakeMould("clash");
    // The object has no status, so it passes the status check and fails only on the id that b
    // already uses.
    clash->Id = b->Id;
    EXPECT_THROW((void)WaitFor(Repository->Insert({clash, e})), EntityModel::UniqueConstraintViolationException);
    // e comes after the failing row and is stored all the same. A caller that sees the exception
    // must not take it that nothing was written.
    EXPECT_NE(Stored(e->Id), nullptr);

    // The result is true only when every row's result is.
    auto gone = Plain(QStringLiteral("gone"), QStringLiteral("delete"));
    // The update of a succeeds and keeps "insert", but the row waiting for deletion refuses its
    // update, so the combined result is false.
    EXPECT_FALSE(WaitFor(Repository->Update({a, gone})));
}

TEST_F(SyncStateEntityRepositoryTest, TheManagerKeepsOneRepositoryPerType)
{
    // The same object as in SetUp comes back, so callers that ask separately share one repository.
    EXPECT_EQ(Manager->RepositoryFor<Mould>(), Repository);
    // A type the manager cannot serve raises an exception here, so the caller does not get a null
    // repository to trip over later.
    EXPECT_THROW((void)Manager->RepositoryFor<Models::Database::User::UserLog>(), Common::System::ArgumentNullException);
    EXPECT_THROW(SyncStateEntityManager(nullptr, SimpleStatusConstraints::DefaultCollection()), Common::System::ArgumentNullException);

    // Constraints without a deletion status cannot serve a sync-state repository.
    const auto noDelete = SimpleStatusConstraints::AnyTransitionsCollection(
        std::vector<SynchronizableStatus>{{"i", SynchronizationSemantics::Insertion}, {"u", SynchronizationSemantics::Update}});
    // The constraints know just an insertion and an update status. The constructor rejects them at
    // once, so the gap does not first show up when a row is deleted.
    EXPECT_THROW(SyncStateEntityRepository<Mould>(Repository->Repository(), noDelete), Exceptions::SynchronizationSemanticException);
}

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement
