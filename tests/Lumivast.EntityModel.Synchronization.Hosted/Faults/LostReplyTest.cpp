#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/FaultRunFixture.h"

#include <QCoreApplication>

#include <future>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using ReferenceServer::FaultKind;
using ReferenceServer::FaultRule;

//! Creates whose outcome the device never learns: the server stores the POST and the reply is
//! cut off, or the reply waits until the technician has deleted the row. Whatever the technician
//! does next, the server ends with the device's last word.
class LostReplyTest : public FaultRunFixture
{
protected:
    //! A new local mould whose first POST reaches the server and whose reply is cut off.
    std::shared_ptr<Synchronization::Tests::Mould> CreateWithLostReply(const QString& name)
    {
        auto mould = Synchronization::Tests::MakeMould(name);
        EXPECT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Insert(mould)));
        const int cut = Server.Faults().Add(FaultRule{.Kind = FaultKind::DropConnection,
                                                      .Path = EngineTestDefinitions::MouldPath,
                                                      .Method = QStringLiteral("POST")});
        const auto faulted = RunToEnd();
        EXPECT_EQ(Server.Faults().Hits(cut), 1);
        EXPECT_FALSE(faulted->Success()) << "the cut reply is a failure of the run";
        Server.Faults().Clear();
        EXPECT_TRUE(ServerMould(mould->Id).has_value()) << "the server stored the create";
        const auto local = LocalMould(mould->Id);
        EXPECT_NE(local, nullptr);
        if (local) {
            EXPECT_EQ(local->SyncStatus, QStringLiteral("insert")) << "the device never heard of it";
        }
        return local;
    }

    [[nodiscard]] std::size_t Requests(const QString& method, const QUuid& id) const
    {
        const QString path = EngineTestDefinitions::MouldPath + u'/' + id.toString(QUuid::WithoutBraces);
        std::size_t count = 0;
        for (const auto& request : Server.RequestLog(path))
            count += request.Method == method ? 1 : 0;
        return count;
    }

    [[nodiscard]] bool DeletedOnServer(const QUuid& id) const
    {
        const auto remote = ServerMould(id);
        return remote && !remote->value(QStringLiteral("deleted_at")).isNull();
    }

    [[nodiscard]] QString ServerName(const QUuid& id) const
    {
        const auto remote = ServerMould(id);
        return remote ? remote->value(QStringLiteral("name")).toString() : QString();
    }

    //! The technician of this device renames the mould.
    void RenameHere(const QUuid& id, const QString& name)
    {
        auto mould = LocalMould(id);
        ASSERT_NE(mould, nullptr);
        mould->Name = name;
        ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Update(mould)));
    }

    //! After a run without faults on both devices, both hold the server's row as "ok" under
    //! `name`.
    void ExpectBothDevicesHold(SecondDevice& other, const QUuid& id, const QString& name)
    {
        EXPECT_EQ(ServerName(id), name);
        Inserted[id] = name;
        ExpectNextRunConverges();
        const auto there = other.Run();
        EXPECT_TRUE(there->Success()) << Failures(there);
        const auto mould = other.LocalMould(id);
        ASSERT_NE(mould, nullptr);
        EXPECT_EQ(mould->Name, name);
        EXPECT_EQ(mould->SyncStatus, QStringLiteral("ok"));
    }
};

//! A second device edits the mould whose create reply this device lost, this device edits it
//! too or not; then this device sends its create again.
struct RepeatedCreateCase
{
    const char* Name;
    //! How the server answers the repeated create; FaultKind::Status for the usual answer.
    FaultKind Answer = FaultKind::Status;
    int Status = 0;
    bool EditedHere = false;
    bool EditedThere = false;
    //! The mould's name on the server and both devices at the end.
    const char* Final = "";
};

void PrintTo(const RepeatedCreateCase& c, std::ostream* out)
{
    *out << c.Name;
}

class RepeatedCreateTest : public LostReplyTest, public ::testing::WithParamInterface<RepeatedCreateCase>
{
};

// The repeated create is answered with the row the server already holds; the edit made since
// goes up as an update in the same run.
TEST_F(LostReplyTest, AnEditAfterALostCreateReplyReachesTheServer)
{
    auto mould = CreateWithLostReply(QStringLiteral("L-first"));
    ASSERT_NE(mould, nullptr);
    mould->Name = QStringLiteral("L-edited");
    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Update(mould)));
    Inserted[mould->Id] = mould->Name;

    ExpectNextRunConverges();
    EXPECT_EQ(ServerMould(mould->Id)->value(QStringLiteral("name")).toString(), QStringLiteral("L-edited"));
    EXPECT_EQ(Requests(QStringLiteral("PUT"), mould->Id), 1U);
}

// Without an edit the repeated create's answer is the row as sent: it is confirmed, no update.
TEST_F(LostReplyTest, ARepeatedCreateWithoutEditIsConfirmedAsItIs)
{
    const auto mould = CreateWithLostReply(QStringLiteral("L-first"));
    ASSERT_NE(mould, nullptr);
    Inserted[mould->Id] = mould->Name;

    ExpectNextRunConverges();
    EXPECT_EQ(Requests(QStringLiteral("PUT"), mould->Id), 0U);
}

// The create may have reached the server, so the deletion stays as a deletion to send.
TEST_F(LostReplyTest, ADeletionAfterALostCreateReplyReachesTheServer)
{
    const auto mould = CreateWithLostReply(QStringLiteral("L-first"));
    ASSERT_NE(mould, nullptr);
    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Delete(mould)));
    const auto local = LocalMould(mould->Id);
    ASSERT_NE(local, nullptr) << "the row left the table without a deletion for the server";
    EXPECT_EQ(local->SyncStatus, QStringLiteral("delete"));
    EXPECT_EQ(Lumivast::Testing::WaitFor(Moulds()->FetchOne(Common::Linq::Expressions::Col(&Synchronization::Tests::Mould::Id) == mould->Id)),
              nullptr)
        << "a deletion is not shown";
    Deleted.push_back(mould->Id);

    ExpectNextRunConverges();
    EXPECT_TRUE(DeletedOnServer(mould->Id));
    EXPECT_EQ(LocalMould(mould->Id), nullptr);
}

// A create the server refused may still be deleted on the device: the deletion is sent, and
// the server's 404 for a row it never had counts as done.
TEST_F(LostReplyTest, ADeletionAnswered404CountsAsDone)
{
    auto mould = Synchronization::Tests::MakeMould(QStringLiteral("L-refused"));
    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Insert(mould)));
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = EngineTestDefinitions::MouldPath,
                                  .Method = QStringLiteral("POST"), .Status = 503});
    EXPECT_FALSE(RunToEnd()->Success());
    Server.Faults().Clear();
    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Delete(LocalMould(mould->Id))));
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = EngineTestDefinitions::MouldPath + QStringLiteral("/*"),
                                  .Method = QStringLiteral("DELETE"), .Status = 404});

    ExpectNextRunConverges();
    EXPECT_EQ(Requests(QStringLiteral("DELETE"), mould->Id), 1U);
    EXPECT_EQ(LocalMould(mould->Id), nullptr);
    EXPECT_FALSE(ServerMould(mould->Id).has_value());
}

// The server holds the POST's reply until the technician has deleted the row on the device: the
// reply then finds a deletion, keeps it, and the next run deletes the server's row.
TEST_F(LostReplyTest, ADeletionWhileTheCreateIsInFlightReachesTheServer)
{
    auto mould = Synchronization::Tests::MakeMould(QStringLiteral("L-in-flight"));
    const auto repository = Moulds();
    ASSERT_TRUE(Lumivast::Testing::WaitFor(repository->Insert(mould)));
    const auto row = LocalMould(mould->Id);
    ASSERT_NE(row, nullptr);

    std::promise<void> deletedPromise;
    std::shared_future<void> deleted = deletedPromise.get_future().share();
    std::optional<QCoro::Task<>> deleting;
    bool deletionWritten = false;
    std::atomic<bool> held = false;
    SetOnReply([&](const ReferenceServer::RequestRecord& request) {
        if (request.Method != u"POST" || request.RelativePath() != EngineTestDefinitions::MouldPath || held.exchange(true))
            return;
        // On the serving thread, with the row stored and its reply not yet sent: the deletion
        // runs on the test's thread, and the reply leaves once it is written.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                deleting.emplace([](auto repository, auto row, bool& written, std::promise<void>& done) -> QCoro::Task<> {
                    QCoro::Task<bool> removal = repository->Delete(row);
                    written = co_await std::move(removal);
                    done.set_value();
                }(repository, row, deletionWritten, deletedPromise));
            },
            Qt::QueuedConnection);
        deleted.wait_for(std::chrono::seconds(30));
    });
    const auto run = RunToEnd();
    SetOnReply(nullptr);
    ASSERT_TRUE(held);
    ASSERT_EQ(deleted.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(deletionWritten);
    EXPECT_TRUE(run->Success()) << Failures(run);
    EXPECT_TRUE(ServerMould(mould->Id).has_value());
    const auto local = LocalMould(mould->Id);
    ASSERT_NE(local, nullptr) << "the reply dropped the deletion";
    EXPECT_EQ(local->SyncStatus, QStringLiteral("delete"));
    Deleted.push_back(mould->Id);

    ExpectNextRunConverges();
    EXPECT_TRUE(DeletedOnServer(mould->Id));
}

// The answer to a repeated create is taken as the server's row unless this device changed the
// row since its first create went out: only then does the local data go up as an update. So an
// edit made on another device meanwhile survives a repeated create of an unedited row, and an
// edit made here reaches the server whatever the server's row holds. A server that answers a
// repeated create without the row, or refuses it because the id exists, is asked for its row.
TEST_P(RepeatedCreateTest, TheLocalDataGoesUpOnlyWhenTheRowChangedHereSinceTheFirstCreate)
{
    const RepeatedCreateCase c = GetParam();
    const auto mould = CreateWithLostReply(QStringLiteral("L-first"));
    ASSERT_NE(mould, nullptr);
    const auto other = StartSecondDevice();
    ASSERT_EQ(other->LocalMould(mould->Id)->Name, QStringLiteral("L-first")) << "the second device downloaded the create";
    if (c.EditedThere) {
        other->Rename(mould->Id, QStringLiteral("B-renamed"));
        const auto there = other->Run();
        ASSERT_TRUE(there->Success()) << Failures(there);
        ASSERT_EQ(ServerName(mould->Id), QStringLiteral("B-renamed"));
    }
    if (c.EditedHere)
        RenameHere(mould->Id, QStringLiteral("L-edited"));
    const std::size_t putsBefore = Requests(QStringLiteral("PUT"), mould->Id);
    if (c.Answer != FaultKind::Status)
        Server.Faults().Add(FaultRule{.Kind = c.Answer, .Path = EngineTestDefinitions::MouldPath,
                                      .Method = QStringLiteral("POST"), .Status = c.Status});

    const auto run = RunToEnd();
    EXPECT_TRUE(run->Success()) << Failures(run);
    Server.Faults().Clear();
    EXPECT_EQ(ServerName(mould->Id), QString::fromLatin1(c.Final));
    EXPECT_EQ(Requests(QStringLiteral("PUT"), mould->Id) - putsBefore, c.EditedHere ? 1U : 0U)
        << "an update only for an edit made here";
    const auto local = LocalMould(mould->Id);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->Name, QString::fromLatin1(c.Final));
    EXPECT_EQ(local->SyncStatus, QStringLiteral("ok"));
    ExpectBothDevicesHold(*other, mould->Id, QString::fromLatin1(c.Final));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RepeatedCreateTest,
    ::testing::Values(
        RepeatedCreateCase{.Name = "RowEditedThere", .EditedThere = true, .Final = "B-renamed"},
        RepeatedCreateCase{.Name = "RowEditedHereAndThere", .EditedHere = true, .EditedThere = true, .Final = "L-edited"},
        RepeatedCreateCase{.Name = "Empty200EditedHere", .Answer = FaultKind::EmptyReply, .Status = 200, .EditedHere = true,
                           .Final = "L-edited"},
        RepeatedCreateCase{.Name = "Empty201EditedHere", .Answer = FaultKind::EmptyReply, .Status = 201, .EditedHere = true,
                           .Final = "L-edited"},
        RepeatedCreateCase{.Name = "Empty204EditedHere", .Answer = FaultKind::EmptyReply, .Status = 204, .EditedHere = true,
                           .Final = "L-edited"},
        RepeatedCreateCase{.Name = "Empty204EditedThere", .Answer = FaultKind::EmptyReply, .Status = 204, .EditedThere = true,
                           .Final = "B-renamed"},
        RepeatedCreateCase{.Name = "Refused409EditedHere", .Answer = FaultKind::RefuseExistingId, .Status = 409,
                           .EditedHere = true, .Final = "L-edited"},
        RepeatedCreateCase{.Name = "Refused422EditedThere", .Answer = FaultKind::RefuseExistingId, .Status = 422,
                           .EditedThere = true, .Final = "B-renamed"},
        RepeatedCreateCase{.Name = "Refused409Unedited", .Answer = FaultKind::RefuseExistingId, .Status = 409,
                           .Final = "L-first"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A create sent by an older build left a mark without the first create's fingerprint: whether
// the row changed here since is unknown, so the local data goes up whenever the server's row
// differs, and an edit made before the upgrade is not lost.
TEST_F(LostReplyTest, AMarkWithoutFingerprintSendsTheLocalDataWhenTheServersRowDiffers)
{
    const auto mould = CreateWithLostReply(QStringLiteral("L-first"));
    ASSERT_NE(mould, nullptr);
    Lumivast::Testing::WaitFor(UserConnection()->Connection()->ExecuteAsync(
        QStringLiteral("update SentCreation set FirstBodyHash = null")));
    RenameHere(mould->Id, QStringLiteral("L-edited"));

    const auto run = RunToEnd();
    EXPECT_TRUE(run->Success()) << Failures(run);
    EXPECT_EQ(Requests(QStringLiteral("PUT"), mould->Id), 1U);
    EXPECT_EQ(ServerName(mould->Id), QStringLiteral("L-edited"));
    Inserted[mould->Id] = QStringLiteral("L-edited");
    ExpectNextRunConverges();
}

// A 201 is a fresh create: what the server filled in on create is kept, with no update after it.
TEST_F(LostReplyTest, AFreshCreateKeepsWhatTheServerFilledIn)
{
    auto mould = Synchronization::Tests::MakeMould(QStringLiteral("l-fresh"));
    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Insert(mould)));
    Server.Faults().Add(FaultRule{.Kind = FaultKind::FillOnCreate, .Path = EngineTestDefinitions::MouldPath,
                                  .Fields = QJsonObject{{QStringLiteral("name"), QStringLiteral("L-FRESH")}}});

    const auto run = RunToEnd();
    EXPECT_TRUE(run->Success()) << Failures(run);
    EXPECT_EQ(Requests(QStringLiteral("PUT"), mould->Id), 0U);
    EXPECT_EQ(ServerName(mould->Id), QStringLiteral("L-FRESH"));
    EXPECT_EQ(LocalMould(mould->Id)->Name, QStringLiteral("L-FRESH"));
    Inserted[mould->Id] = QStringLiteral("L-FRESH");
    ExpectNextRunConverges();
}

// A first create answered without the row is the row as sent: nothing is fetched.
TEST_F(LostReplyTest, AFirstCreateAnsweredWithoutTheRowIsTheRowAsSent)
{
    auto mould = Synchronization::Tests::MakeMould(QStringLiteral("L-quiet"));
    ASSERT_TRUE(Lumivast::Testing::WaitFor(Moulds()->Insert(mould)));
    Server.Faults().Add(FaultRule{.Kind = FaultKind::EmptyReply, .Path = EngineTestDefinitions::MouldPath,
                                  .Method = QStringLiteral("POST"), .Status = 204});

    const auto run = RunToEnd();
    EXPECT_TRUE(run->Success()) << Failures(run);
    EXPECT_EQ(Requests(QStringLiteral("GET"), mould->Id), 0U);
    EXPECT_EQ(LocalMould(mould->Id)->SyncStatus, QStringLiteral("ok"));
    Inserted[mould->Id] = mould->Name;
    ExpectNextRunConverges();
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
