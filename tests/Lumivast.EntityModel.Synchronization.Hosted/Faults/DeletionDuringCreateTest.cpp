#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/FaultRunFixture.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteConnectionWithLock.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/StatementHook.h"


#include <future>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using Lumivast::Testing::StatementHook;
using ReferenceServer::FaultKind;
using ReferenceServer::FaultRule;

//! A technician deletes a new mould while its create is on its way to the server, or while a run
//! confirms it: whatever lands on the server and whenever, the mould ends deleted there and here.
class DeletionDuringCreateTest : public FaultRunFixture
{
protected:
    // A create held by the server outlasts this, so the run gives up on it.
    void BeforeSignIn() override
    {
        Engine->HttpClientProvider()->HttpClient()->SetTimeout(Common::System::TimeSpan::FromMilliseconds(1500));
    }

    std::shared_ptr<Synchronization::Tests::Mould> CreateLocally(const QString& name)
    {
        auto mould = Synchronization::Tests::MakeMould(name);
        EXPECT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Insert(mould)));
        return mould;
    }

    [[nodiscard]] bool LiveOnServer(const QUuid& id) const
    {
        const auto remote = ServerMould(id);
        return remote && remote->value(QStringLiteral("deleted_at")).isNull();
    }

    [[nodiscard]] sqlite3* Handle(const Services::Database::DbConnection::AsyncConnection& connection)
    {
        return connection->GetConnection()->Lock()->Handle();
    }

    //! Whether the deletion of the row is kept as unsettled.
    [[nodiscard]] bool Unsettled(const QUuid& id)
    {
        return Lumivast::Testing::WaitFor(UserConnection()->Connection()->ExecuteScalarAsync<int>(
                   QStringLiteral("select count(*) from \"UnsettledDeletion\" where \"RowId\" = ?"), {id}))
            == 1;
    }

    [[nodiscard]] std::size_t Fetches(const QUuid& id) const
    {
        std::size_t count = 0;
        for (const auto& request : Server.RequestLog(EngineTestDefinitions::MouldPath + u'/' + id.toString(QUuid::WithoutBraces)))
            count += request.Method == u"GET" ? 1 : 0;
        return count;
    }

    //! The download asks only for changes after everything the server holds now, so only the
    //! repair can find what changed before.
    void SkipTheServersChangesInTheNextDownload()
    {
        Lumivast::Testing::WaitFor(UserConnection()->Connection()->ExecuteAsync(
            QStringLiteral("update \"VersionStorageModel\" set \"Version\" = ? where \"TypeName\" like '%Mould'"),
            {Server.MaxVersion(EngineTestDefinitions::MouldPath)}));
    }
};

class LateCreateTest : public DeletionDuringCreateTest, public ::testing::WithParamInterface<bool>
{
};

// The server holds the POST until the client has given up; the deletion made meanwhile reaches
// the server first (which answers 204 for a row it does not have), then the create lands. The
// run that finds the landed row (by its download, or by its repair when the download cannot see
// it) keeps it deleted here and sends its deletion.
TEST_P(LateCreateTest, ACreateLandingAfterItsRowsDeletionIsDeletedAgain)
{
    const bool foundByRepair = GetParam();
    const auto mould = CreateLocally(QStringLiteral("L-late"));
    Server.Faults().Add(FaultRule{.Kind = FaultKind::HoldUntilReleased, .Path = EngineTestDefinitions::MouldPath,
                                  .Method = QStringLiteral("POST")});
    const auto timedOut = RunToEnd();
    EXPECT_FALSE(timedOut->Success()) << "the create timed out";
    ASSERT_EQ(Server.Faults().Held(), 1);
    Server.Faults().Clear();
    EXPECT_FALSE(ServerMould(mould->Id).has_value());

    const auto row = LocalMould(mould->Id);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Delete(row)));
    const auto deletion = RunToEnd();
    EXPECT_TRUE(deletion->Success()) << Failures(deletion);
    EXPECT_EQ(LocalMould(mould->Id), nullptr) << "the deletion was answered";

    // The create lands now, after its row's deletion.
    std::promise<void> landed;
    SetOnReply([&landed, done = false](const ReferenceServer::RequestRecord& request) mutable {
        if (!done && request.Method == u"POST" && request.RelativePath() == EngineTestDefinitions::MouldPath) {
            done = true;
            landed.set_value();
        }
    });
    Server.Faults().ReleaseHeld();
    ASSERT_EQ(landed.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    SetOnReply(nullptr);
    ASSERT_TRUE(LiveOnServer(mould->Id));
    if (foundByRepair)
        SkipTheServersChangesInTheNextDownload();

    const auto found = RunToEnd();
    EXPECT_TRUE(found->Success()) << Failures(found);
    const auto back = LocalMould(mould->Id);
    ASSERT_NE(back, nullptr) << "the landed row was not stored";
    EXPECT_EQ(back->SyncStatus, QStringLiteral("delete")) << "the landed row came back to life";
    EXPECT_EQ(Lumivast::Testing::WaitFor(Moulds()->Fetch()).size(), std::size_t(ServerRows)) << "a deleted row is shown";

    Deleted.push_back(mould->Id);
    ExpectNextRunConverges();
    EXPECT_FALSE(LiveOnServer(mould->Id));
    EXPECT_EQ(LocalMould(mould->Id), nullptr);
    EXPECT_FALSE(Unsettled(mould->Id)) << "the download reported the row deleted";
}

INSTANTIATE_TEST_SUITE_P(Finders, LateCreateTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FoundByTheRepair" : "FoundByTheDownload"; });

// A create the server refused never lands, so its row's deletion is never reported: once no
// create sent before the deletion can land anymore, the repair asks the server for the row, and
// its 404 settles the deletion. Before, a 404 proves nothing and the repair does not ask.
TEST_F(DeletionDuringCreateTest, ADeletionWhoseCreateNeverLandedIsSettledByTheRepairOnceNoCreateCanLand)
{
    const auto mould = CreateLocally(QStringLiteral("L-refused"));
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = EngineTestDefinitions::MouldPath,
                                  .Method = QStringLiteral("POST"), .Status = 503});
    EXPECT_FALSE(RunToEnd()->Success());
    Server.Faults().Clear();
    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Delete(LocalMould(mould->Id))));
    EXPECT_TRUE(Unsettled(mould->Id));

    Server.ClearRequestLog();
    const auto answered = RunToEnd();
    EXPECT_TRUE(answered->Success()) << Failures(answered);
    EXPECT_EQ(LocalMould(mould->Id), nullptr);
    EXPECT_TRUE(Unsettled(mould->Id)) << "the DELETE was answered before the create could land";
    EXPECT_EQ(Fetches(mould->Id), 0U);

    const auto past = Common::System::DateTime::UtcNow()
        - Common::System::TimeSpan(Services::Synchronization::SyncTuning::UnsettledDeletionLifetime)
        - Common::System::TimeSpan::FromMinutes(1);
    Lumivast::Testing::WaitFor(UserConnection()->Connection()->ExecuteAsync(
        QStringLiteral("update \"UnsettledDeletion\" set \"DeletedAt\" = ?"), {Common::Sqlite::Database::SqlValue::FromDateTime(past)}));
    Deleted.push_back(mould->Id);
    ExpectNextRunConverges();
    EXPECT_EQ(Fetches(mould->Id), 1U);
    EXPECT_FALSE(Unsettled(mould->Id)) << "the server's 404 came when no create could land anymore";
    EXPECT_FALSE(ServerMould(mould->Id).has_value());
}

// The object was read while the row waited for its insertion; a run has confirmed the row since.
// The deletion goes by the row as stored: the server has the row, so its deletion is sent.
TEST_F(DeletionDuringCreateTest, ADeletionWithAnObjectReadBeforeTheRunConfirmedTheRowIsSent)
{
    const auto mould = CreateLocally(QStringLiteral("L-confirmed"));
    const auto read = Lumivast::Testing::WaitFor(
        Moulds()->FetchOne(Common::Linq::Expressions::Col(&Synchronization::Tests::Mould::Id) == mould->Id));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->SyncStatus, QStringLiteral("insert"));
    const auto confirmed = RunToEnd();
    ASSERT_TRUE(confirmed->Success()) << Failures(confirmed);
    ASSERT_EQ(LocalMould(mould->Id)->SyncStatus, QStringLiteral("ok"));
    ASSERT_TRUE(LiveOnServer(mould->Id));

    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Delete(read)));
    const auto local = LocalMould(mould->Id);
    ASSERT_NE(local, nullptr) << "the row left the table without a deletion for the server";
    EXPECT_EQ(local->SyncStatus, QStringLiteral("delete"));
    EXPECT_EQ(read->SyncStatus, QStringLiteral("delete"));

    Deleted.push_back(mould->Id);
    ExpectNextRunConverges();
    EXPECT_FALSE(LiveOnServer(mould->Id));
    EXPECT_EQ(LocalMould(mould->Id), nullptr);
}

// A run marks the row as sent right after the deletion has looked for that mark: the run's mark
// waits at its start until the deletion's check has ended, and the deletion then waits until the
// run has posted the row and stored the reply, wherever the database lets the run in between
// (while the deletion holds no write lock). Either the deletion sees the mark and leaves a
// deletion for the server, or the run sees the row gone and sends nothing.
TEST_F(DeletionDuringCreateTest, ARunMarkingTheRowBetweenTheDeletionsCheckAndItsWriteLeavesNoRowOnTheServer)
{
    const auto mould = CreateLocally(QStringLiteral("L-raced"));
    const auto repository = Moulds();
    const auto row = LocalMould(mould->Id);
    ASSERT_NE(row, nullptr);

    std::promise<void> checkedPromise;
    std::shared_future<void> checked = checkedPromise.get_future().share();
    std::promise<void> confirmedPromise;
    std::shared_future<void> confirmed = confirmedPromise.get_future().share();
    std::atomic<bool> checkSeen = false;
    std::atomic<bool> markSeen = false;
    std::atomic<bool> replySeen = false;
    std::optional<QCoro::Task<>> deleting;
    std::optional<bool> deleted;

    sqlite3* const app = Handle(UserConnection()->Connection());
    StatementHook appHook(app, [&](StatementHook::Moment moment, const QString& sql) {
        if (moment != StatementHook::Moment::End || !sql.contains(u"from \"SentCreation\"") || checkSeen.exchange(true))
            return;
        checkedPromise.set_value();
        if (StatementHook::HoldsWriteLock(app))
            return; // the run cannot write before this deletion has ended
        if (confirmed.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            ADD_FAILURE() << "the run did not post the row";
    });
    StatementHook syncHook(Handle(UserConnection()->SynchronizationConnection()), [&](StatementHook::Moment moment,
                                                                                       const QString& sql) {
        if (moment == StatementHook::Moment::Start && sql.startsWith(u"insert into \"SentCreation\"")
            && !markSeen.exchange(true)) {
            StartOnTheTestThread([repository, row] { return repository->Delete(row); }, deleting, deleted);
            if (checked.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
                ADD_FAILURE() << "the deletion did not look for the mark";
        } else if (moment == StatementHook::Moment::End && markSeen && sql.startsWith(u"update \"Mould\"")
                   && !replySeen.exchange(true)) {
            confirmedPromise.set_value();
        }
    });

    const auto run = RunToEnd();
    ASSERT_TRUE(markSeen) << "the run never marked a row";
    ASSERT_TRUE(checkSeen) << "the deletion never looked for the mark";
    ASSERT_TRUE(deleted.has_value()) << "the deletion did not end with the run";
    EXPECT_TRUE(*deleted);
    EXPECT_TRUE(run->Success()) << Failures(run);
    const auto local = LocalMould(mould->Id);
    if (LiveOnServer(mould->Id)) {
        ASSERT_NE(local, nullptr) << "the row is on the server and gone here without a deletion to send";
        EXPECT_EQ(local->SyncStatus, QStringLiteral("delete"));
    } else {
        EXPECT_EQ(local, nullptr);
    }

    Deleted.push_back(mould->Id);
    ExpectNextRunConverges();
    EXPECT_FALSE(LiveOnServer(mould->Id));
    EXPECT_EQ(LocalMould(mould->Id), nullptr);
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
