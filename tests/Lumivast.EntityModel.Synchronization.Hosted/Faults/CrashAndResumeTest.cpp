#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/BlobRunFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <atomic>
#include <csignal>
#include <functional>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using ReferenceServer::FaultKind;
using ReferenceServer::FaultRule;

const QString SyncPath = EngineTestDefinitions::MouldPath + QStringLiteral("/sync");
const char* const ChildRoot = "LUMIVAST_SYNC_CHILD_ROOT";
const char* const ChildServer = "LUMIVAST_SYNC_CHILD_SERVER";
const char* const ChildCredentials = "LUMIVAST_SYNC_CHILD_CREDENTIALS";
const char* const ChildTest = "SynchronizationChild.DISABLED_RunsUntilKilled";

// The child process of the crash tests: the application started anew over the folder and the
// credential store of the parent, running one synchronisation. It only runs when the parent
// starts it, with the folder, the server and the credential service in its environment.
TEST(SynchronizationChild, DISABLED_RunsUntilKilled)
{
    if (qEnvironmentVariableIsEmpty(ChildRoot))
        GTEST_SKIP() << "Started by the crash tests only";
    auto inputs = Synchronization::Testing::MakeEngineInputs(qEnvironmentVariable(ChildRoot), qEnvironmentVariable(ChildServer),
                                                             std::make_shared<Framework::Events::EventAggregator>());
    inputs.TokenProtection =
        std::make_shared<const Services::User::ActiveUserTokenProtection>(qEnvironmentVariable(ChildCredentials));
    EngineServices engine(std::move(inputs));
    ASSERT_NE(Lumivast::Testing::WaitFor(engine.UserService()->GetCurrentActiveUser()), nullptr);
    engine.SynchronizationLock()->SetInternetAvailable(true);
    engine.SynchronizationLock()->SetViewAllowsSync(true);
    const auto info = Lumivast::Testing::WaitFor(engine.SynchronizationService()->RequestSync(nullptr));
    ASSERT_NE(info, nullptr);
    Lumivast::Testing::WaitFor(info->SynchronizationTask(), 120s);
}

//! A run in a child process over the fixture's folder, killed with SIGKILL once the server has
//! seen what the case waits for; then the next start in this process.
class CrashAndResumeTest : public BlobRunFixture
{
protected:
    //! Starts the child and kills it when the reply to a request for which `killAt` holds is
    //! ready and not yet sent, then waits for its end. The engine of this process is shut first,
    //! as the application would be.
    void RunChildAndKill(std::function<bool(const ReferenceServer::RequestRecord&)> killAt)
    {
        Engine.reset();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildRoot), Root.path());
        environment.insert(QString::fromLatin1(ChildServer), Server.BaseUrl());
        environment.insert(QString::fromLatin1(ChildCredentials), CredentialService);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        std::atomic<bool> killed = false;
        std::atomic<qint64> pid = 0;
        SetOnReply([&](const ReferenceServer::RequestRecord& record) {
            if (pid != 0 && !killed && killAt(record)) {
                ::kill(pid_t(pid.load()), SIGKILL);
                killed = true;
            }
        });
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + QString::fromLatin1(ChildTest)});
        ASSERT_TRUE(child.waitForStarted(10000));
        pid = child.processId();
        const bool finished = child.waitForFinished(90000);
        SetOnReply(nullptr);
        ASSERT_TRUE(finished);
        ASSERT_TRUE(killed) << "the child ended before the moment to kill it: " << child.readAllStandardOutput().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }

    //! The next start: a new engine over the folder with the signed-in user restored, intact
    //! databases and every local change.
    void ResumeAfterCrash()
    {
        StartEngine();
        ASSERT_NE(Lumivast::Testing::WaitFor(Engine->UserService()->GetCurrentActiveUser()), nullptr);
        OpenGate();
        ExpectIntactDatabases();
        ExpectNoLocalChangeLost();
    }

    void ExpectIntactDatabases()
    {
        const auto user = UserConnection()->Connection();
        EXPECT_EQ(Lumivast::Testing::WaitFor(user->ExecuteScalarAsync<QString>(QStringLiteral("PRAGMA integrity_check"))),
                  QStringLiteral("ok"));
        const auto main = Lumivast::Testing::WaitFor(Engine->DatabaseService()->MainConnection())->Connection();
        EXPECT_EQ(Lumivast::Testing::WaitFor(main->ExecuteScalarAsync<QString>(QStringLiteral("PRAGMA integrity_check"))),
                  QStringLiteral("ok"));
    }

    [[nodiscard]] std::size_t Requests(const QString& method, const QString& path) const
    {
        std::size_t count = 0;
        for (const auto& request : Server.RequestLog(path))
            count += request.Method == method ? 1 : 0;
        return count;
    }
};

TEST_F(CrashAndResumeTest, AKillMidDownloadLeavesAnIntactDatabaseAndTheNextRunConverges)
{
    MakeLocalChanges();
    for (int n = 1; n <= 120; ++n)
        PutServerMould(QUuid::createUuid(), QStringLiteral("B-%1").arg(n));
    // Uploads fail, so the local changes are still pending while the download runs; slow pages
    // keep the child in the middle of the download when it is killed.
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = EngineTestDefinitions::MouldPath + QStringLiteral("*"),
                                  .Method = QStringLiteral("POST"), .Times = 0, .Status = 503});
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = EngineTestDefinitions::MouldPath + QStringLiteral("*"),
                                  .Method = QStringLiteral("PUT"), .Times = 0, .Status = 503});
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = EngineTestDefinitions::MouldPath + QStringLiteral("*"),
                                  .Method = QStringLiteral("DELETE"), .Times = 0, .Status = 503});
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Delay, .Path = SyncPath, .Times = 0, .Delay = 20ms});
    Server.ClearRequestLog();
    RunChildAndKill([](const ReferenceServer::RequestRecord& request) {
        return request.RelativePath() == SyncPath && request.Query.contains(QStringLiteral("page=8"));
    });
    EXPECT_LT(Requests(QStringLiteral("GET"), SyncPath), 31U) << "the download had ended";

    Server.Faults().Clear();
    ResumeAfterCrash();
    std::size_t downloaded = 0;
    for (const auto& row : LocalMoulds())
        downloaded += row->Name.startsWith(u"B-") ? 1 : 0;
    EXPECT_LT(downloaded, 120U) << "the kill came after the download";
    ExpectNextRunConverges();
}

TEST_F(CrashAndResumeTest, AKillMidUploadLosesNoLocalChangeAndTheNextRunConverges)
{
    MakeLocalChanges();
    {
        const auto repository = Moulds();
        for (int n = 1; n <= 40; ++n) {
            auto mould = Synchronization::Tests::MakeMould(QStringLiteral("L-many-%1").arg(n));
            ASSERT_TRUE(Lumivast::Testing::WaitFor(repository->Insert(mould)));
            Inserted[mould->Id] = mould->Name;
        }
    }
    // Slow uploads: the child is killed after some rows reached the server and before the rest.
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Delay, .Path = EngineTestDefinitions::MouldPath,
                                  .Method = QStringLiteral("POST"), .Times = 0, .Delay = 20ms});
    Server.ClearRequestLog();
    // Killed when the server has stored the tenth new row and before its reply leaves: the
    // child never learns that this row reached the server.
    int posts = 0;
    RunChildAndKill([&posts](const ReferenceServer::RequestRecord& request) {
        return request.Method == u"POST" && request.RelativePath() == EngineTestDefinitions::MouldPath && ++posts == 10;
    });
    const std::size_t uploaded = Requests(QStringLiteral("POST"), EngineTestDefinitions::MouldPath);
    EXPECT_LT(uploaded, 43U) << "the upload had ended";

    Server.Faults().Clear();
    ResumeAfterCrash();
    std::size_t pending = 0;
    std::size_t storedUnawares = 0;
    for (const auto& row : LocalMoulds()) {
        if (row->SyncStatus != u"insert")
            continue;
        ++pending;
        storedUnawares += ServerMould(row->Id).has_value() ? 1 : 0;
    }
    EXPECT_GT(pending, 0U) << "the kill came after the upload";
    EXPECT_EQ(storedUnawares, 1U) << "the row whose reply was cut off";
    ExpectNextRunConverges();
}

TEST_F(CrashAndResumeTest, AKillBetweenTheEntityStepAndTheBlobStepLosesNoPhotoAndTheNextRunSendsIt)
{
    MakeLocalChanges();
    const QUuid photo = TakePhoto();
    const QUuid serverFile = AddServerFile();
    Server.ClearRequestLog();
    // Killed when the blob step asks for its first file: the photo's row is on the server and
    // marked "ok" here, its bytes are not.
    RunChildAndKill([](const ReferenceServer::RequestRecord& request) { return BlobFileTransfer(request); });
    ASSERT_TRUE(Server.Row(EngineTestDefinitions::BlobPath, photo.toString(QUuid::WithoutBraces)).has_value())
        << "the kill came before the entity step ended";
    ASSERT_FALSE(FileOnServer(photo));

    ResumeAfterCrash();
    EXPECT_EQ(LocalFile(photo), PhotoBytes);
    ExpectNextRunConverges();
    EXPECT_EQ(FileOnServer(photo), PhotoBytes) << "the photo's row reached the server, its bytes never did";
    EXPECT_EQ(LocalFile(serverFile), ServerBytes);
    EXPECT_EQ(LocalBlobIds(), ServerBlobIds());
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
