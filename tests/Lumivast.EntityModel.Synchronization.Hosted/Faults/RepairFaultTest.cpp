#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/FaultRunFixture.h"

#include "Lumivast.Common/Net/Http/HttpClient.h"
#include "Lumivast.Common/System/TimeSpan.h"
#include "Lumivast.EntityModel.Synchronization/Statistics/IEntitySynchronizationStatistic.h"

#include <optional>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using ReferenceServer::FaultKind;
using ReferenceServer::FaultRule;

//! The repair of rows the snapshot no longer lists: each such row is asked for on its own, and
//! the answer about one row decides that row only.
class RepairFaultTest : public FaultRunFixture
{
protected:
    [[nodiscard]] static QString RowPath(const QUuid& id)
    {
        return EngineTestDefinitions::MouldPath + u'/' + id.toString(QUuid::WithoutBraces);
    }

    //! Takes the row off the server without a trace in the change feed: only the repair sees it
    //! is gone, and its own GET answers 404.
    void Purge(const QUuid& id)
    {
        ASSERT_TRUE(Server.PurgeRow(EngineTestDefinitions::MouldPath, id.toString(QUuid::WithoutBraces)));
    }

    //! The row is purged and every GET of it is answered with `status`.
    int PurgeAndAnswer(const QUuid& id, int status)
    {
        Purge(id);
        return Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = RowPath(id),
                                             .Method = QStringLiteral("GET"), .Times = 0, .Status = status});
    }

    //! Deletes the local row behind the engine's back, so only the repair brings it back.
    void DropLocally(const QUuid& id)
    {
        (void)Lumivast::Testing::WaitFor(UserConnection()->Connection()->ExecuteAsync(
            QStringLiteral("delete from \"Mould\" where \"Id\" = ?"), {id.toString(QUuid::WithoutBraces)}));
        ASSERT_EQ(LocalMould(id), nullptr);
    }

    [[nodiscard]] static std::int64_t DeletedCount(const SynchronizationInfoPtr& info)
    {
        return info->Parameter()->Statistics()->DifferencesForType<Synchronization::Tests::Mould>()->Deleted();
    }
};

// A 410 says the row is gone as a 404 does: the repair deletes it and the runs stay green,
// instead of failing on that row in every later run.
TEST_F(RepairFaultTest, ARowAnswered410IsDeletedAndTheRunsSucceed)
{
    const QUuid gone = ServerIds[4];
    const int rule = PurgeAndAnswer(gone, 410);

    const auto run = RunToEnd();
    EXPECT_GE(Server.Faults().Hits(rule), 1);
    EXPECT_TRUE(run->Success()) << Failures(run);
    EXPECT_EQ(LocalMould(gone), nullptr);
    EXPECT_EQ(DeletedCount(run), 1);

    const auto next = RunToEnd();
    EXPECT_TRUE(next->Success()) << Failures(next);
    ExpectConverged();
}

// A 403 says the row is no longer this user's, and the snapshot agrees: deleted like the two
// rows around it that the server answers 404 for, whichever comes first.
TEST_F(RepairFaultTest, ARowAnswered403IsDeletedWithTheRowsAnswered404)
{
    const std::vector<QUuid> gone = {ServerIds[3], ServerIds[6], ServerIds[9]};
    Purge(gone[0]);
    const int rule = PurgeAndAnswer(gone[1], 403);
    Purge(gone[2]);

    const auto run = RunToEnd();
    EXPECT_GE(Server.Faults().Hits(rule), 1);
    EXPECT_TRUE(run->Success()) << Failures(run);
    for (const QUuid& id : gone)
        EXPECT_EQ(LocalMould(id), nullptr) << id.toString().toStdString();
    EXPECT_EQ(DeletedCount(run), 3);
    ExpectConverged();
}

// A failure that ends the repair (here the fetch of a row missing here, which comes after every
// local row) still writes the deletions the server confirmed before it.
TEST_F(RepairFaultTest, DeletionsConfirmedBeforeTheRepairFailsAreWritten)
{
    const std::vector<QUuid> gone = {ServerIds[2], ServerIds[8]};
    for (const QUuid& id : gone)
        Purge(id);
    const QUuid missingHere = ServerIds[5];
    DropLocally(missingHere);
    const int rule = Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = RowPath(missingHere),
                                                   .Method = QStringLiteral("GET"), .Status = 503});

    const auto run = RunToEnd();
    EXPECT_EQ(Server.Faults().Hits(rule), 1);
    EXPECT_FALSE(run->Success());
    ExpectReadableFailures(run);
    for (const QUuid& id : gone)
        EXPECT_EQ(LocalMould(id), nullptr) << "a deletion the server confirmed was not written";
    EXPECT_EQ(LocalMould(missingHere), nullptr);

    ExpectNextRunConverges();
    EXPECT_NE(LocalMould(missingHere), nullptr);
}

struct TransientCase
{
    const char* Name;
    FaultRule Answer;
    //! The client's time-out, when the case needs a short one.
    std::optional<std::chrono::milliseconds> ClientTimeout;
};

void PrintTo(const TransientCase& c, std::ostream* out) { *out << c.Name; }

const TransientCase TransientCases[] = {
    {"ServiceUnavailable", FaultRule{.Kind = FaultKind::Status, .Status = 503}},
    {"InternalServerError", FaultRule{.Kind = FaultKind::Status, .Status = 500}},
    {"TooManyRequests", FaultRule{.Kind = FaultKind::Status, .Status = 429}},
    {"ReplySlowerThanTheTimeOut", FaultRule{.Kind = FaultKind::Delay, .Delay = 3s}, 1500ms},
};

class RepairTransientFaultTest : public RepairFaultTest, public ::testing::WithParamInterface<TransientCase>
{
protected:
    // The client takes its time-out before its first request only.
    void BeforeSignIn() override
    {
        if (const auto timeout = GetParam().ClientTimeout)
            Engine->HttpClientProvider()->HttpClient()->SetTimeout(
                Common::System::TimeSpan::FromMilliseconds(double(timeout->count())));
    }
};

// An answer that says nothing about the row (a server error, a refusal for now, no answer in
// time) keeps the row and the repair goes on with the others: the rows before and after it are
// deleted, a row missing here is fetched, and the run reports the failure. The next run
// without the fault deletes the kept row too.
TEST_P(RepairTransientFaultTest, TheRowIsKeptTheOthersAreRepairedAndTheRunFails)
{
    const std::vector<QUuid> gone = {ServerIds[3], ServerIds[9]};
    for (const QUuid& id : gone)
        Purge(id);
    const QUuid unsure = ServerIds[6];
    Purge(unsure);
    FaultRule answer = GetParam().Answer;
    answer.Path = RowPath(unsure);
    answer.Method = QStringLiteral("GET");
    answer.Times = 0;
    const int rule = Server.Faults().Add(answer);
    const QUuid missingHere = ServerIds[10];
    DropLocally(missingHere);

    const auto run = RunToEnd();
    EXPECT_GE(Server.Faults().Hits(rule), 1);
    EXPECT_FALSE(run->Success()) << "the unanswered row is a failure of the run";
    ASSERT_EQ(run->ExceptionCount(), 1) << Failures(run);
    EXPECT_TRUE(Failures(run).find(unsure.toString(QUuid::WithoutBraces).toStdString()) != std::string::npos)
        << "the failure names the row: " << Failures(run);
    ExpectReadableFailures(run);
    const auto kept = LocalMould(unsure);
    ASSERT_NE(kept, nullptr) << "a row deleted without the server confirming it is gone";
    EXPECT_EQ(kept->SyncStatus, QStringLiteral("ok"));
    for (const QUuid& id : gone)
        EXPECT_EQ(LocalMould(id), nullptr) << id.toString().toStdString();
    EXPECT_NE(LocalMould(missingHere), nullptr) << "the repair stopped before the rows missing here";
    EXPECT_EQ(DeletedCount(run), 2);

    Server.Faults().Clear();
    ExpectNextRunConverges();
    EXPECT_EQ(LocalMould(unsure), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, RepairTransientFaultTest, ::testing::ValuesIn(TransientCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
