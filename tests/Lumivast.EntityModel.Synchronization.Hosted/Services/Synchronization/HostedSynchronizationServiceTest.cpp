/*
 * Tests synchronization runs in a fully composed engine, from the gate through RequestSync to the
 * announced end. The first fixture runs the real steps against a reference server and checks
 * requests, rows and stamps; the derived one swaps in a scripted chain builder, so that endings,
 * settings and the choice of the repair type can be tested without the steps. A test opens the
 * gate, requests a run, waits for its task and only then reads the outcome. Event handlers feed
 * the two counters shared by the tests.
 */
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/HostedSynchronizationService.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/EngineServices.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationFinishedEvent.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/SynchronizationStartedEvent.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUserData.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/LastRepairSync.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"
#include "tests/Lumivast.EntityModel.Synchronization.Hosted/EngineTestInputs.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"
#include "tools/ReferenceServer/Server.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace Lumivast::EntityModel::Synchronization::Hosted {
namespace {

using namespace std::chrono_literals;
using Lumivast::Testing::WaitFor;
using Services::Synchronization::SynchronizationInfoPtr;
using Services::Synchronization::SynchronizationService;

// Lower-case UUID without braces, anchored at both ends: 8 digits, three groups of 4, then 12. For
// example, 0a1b2c3d-0000-4000-8000-0123456789ab matches, while the same text in braces does not.
const QRegularExpression SessionIdForm(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"));
using Testing::EngineTestDefinitions;

// The engine as the application composes it, signed in against the reference server, with one
// mould on the server; the gate is fed as the application feeds it.
class HostedSynchronizationServiceTest : public ::testing::Test
{
protected:
    static inline const QString Email = QStringLiteral("technician@example.com");
    static inline const QString Password = QStringLiteral("s3cret");

    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp here and the test body is not run, but TearDown still is. It
        // then finds no Engine and a null UserId.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "No session bus: run the tests through scripts/test.sh, which starts the Secret Service";
        Server.AddUser(ReferenceServer::UserAccount{Email, Password, QJsonObject{{"name", "Tess"}}});
        Server.AddPath(EngineTestDefinitions::MouldPath);
        Server.AddPath(EngineTestDefinitions::BlobPath);
        Server.PutRow(EngineTestDefinitions::MouldPath,
                      QJsonObject{{"Id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"name", "M-1"}, {"level", 1}});
        Server.Start();

        auto inputs = Testing::MakeEngineInputs(Root, Server.BaseUrl(), Aggregator);
        // Must be set before the inputs are moved into the engine. TearDown forgets the user's
        // entry through this same object.
        inputs.TokenProtection = Protection;
        // Overrides() is virtual and is called here, not in the constructor, so a derived
        // fixture's version runs with its members already built.
        Engine = std::make_unique<EngineServices>(std::move(inputs), Overrides());
        Started = Aggregator->Subscribe<SynchronizationStartedEvent>([this](const SynchronizationInfoPtr&) { ++StartedCount; });
        Finished = Aggregator->Subscribe<SynchronizationFinishedEvent>([this](const SynchronizationInfoPtr& info) {
            ++FinishedCount;
            // The end is announced once the run has marked itself ended and left the service.
            EXPECT_TRUE(info->Finished());
            EXPECT_EQ(Engine->SynchronizationService()->GetActiveSync(), nullptr);
        });

        SignedIn = WaitFor(Engine->LoginService()->Login(Email, Password));
        // Kept before SetCurrentUser stores anything, so TearDown can remove the credential entry
        // even if that call fails.
        UserId = SignedIn->SpecificUser->Id;
        WaitFor(Engine->UserService()->SetCurrentUser(SignedIn));
        // Drops the sign-in's own requests, so that the log a test reads starts with its run.
        Server.ClearRequestLog();
    }

    //! What the application replaces in the engine; nothing here.
    [[nodiscard]] virtual EngineOverrides Overrides() { return {}; }

    void TearDown() override
    {
        // Null if the test was skipped or the sign-in failed; then there is no entry to forget.
        if (!UserId.isNull())
            WaitFor(Protection->ForgetAsync(UserId));
    }

    // Both conditions are needed: with the internet flag alone, a request still answers null.
    void OpenGate()
    {
        Engine->SynchronizationLock()->SetInternetAvailable(true);
        Engine->SynchronizationLock()->SetViewAllowsSync(true);
    }

    // Null settings ask for the default run. The answer is null while the gate is closed;
    // otherwise it is the info of a run that may still be going on, so call AwaitEnd before
    // checking its outcome.
    SynchronizationInfoPtr Request() { return WaitFor(Engine->SynchronizationService()->RequestSync(nullptr)); }

    // A failed or cancelled run completes this task normally as well. Its errors are found in the
    // info's parameter, not thrown here.
    static void AwaitEnd(const SynchronizationInfoPtr& info) { WaitFor(info->SynchronizationTask(), 30s); }

    // Call this only while a user is signed in, since the active user is dereferenced at once.
    [[nodiscard]] std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> UserDatabase()
    {
        return WaitFor(Engine->UserService()->GetCurrentActiveUser())->UserConnection->Connection();
    }

    // The query has no ordering, so sort the names before comparing more than one.
    [[nodiscard]] QStringList RepairStamps()
    {
        QStringList names;
        for (const auto& row : WaitFor(UserDatabase()->QueryAsync<Models::Synchronization::LastRepairSync>(
                 QStringLiteral("select * from \"LastRepairSync\""))))
            names << row->TypeName;
        return names;
    }

    //! The failures of a run as text, for messages of failed expectations.
    static std::string Failures(const SynchronizationInfoPtr& info)
    {
        std::string text;
        // An exception_ptr can be read only by rethrowing it. Something not derived from
        // std::exception would leave this function.
        for (const auto& failure : info->Parameter()->Exceptions()) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                text += std::string(e.what()) + "\n";
            }
        }
        return text;
    }

    // Members are destroyed in reverse order: the subscriptions go before the engine, and the
    // engine before the directory and the server it was given.
    ReferenceServer::Server Server;
    QTemporaryDir Root;
    std::shared_ptr<Framework::Events::EventAggregator> Aggregator = std::make_shared<Framework::Events::EventAggregator>();
    // A credential-store service of its own, so no entry of a real installation is touched.
    std::shared_ptr<const Services::User::ActiveUserTokenProtection> Protection =
        std::make_shared<const Services::User::ActiveUserTokenProtection>(
            QStringLiteral("Lumivast.Tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::unique_ptr<EngineServices> Engine;
    Framework::Events::EventSubscription Started;
    Framework::Events::EventSubscription Finished;
    int StartedCount = 0;
    int FinishedCount = 0;
    Models::Login::AuthenticationPtr SignedIn;
    QUuid UserId;
};

// Walks one engine through a closed gate, a half-open gate, a run shared by two requests and a
// following run. The later steps rely on the state left by the earlier ones.
TEST_F(HostedSynchronizationServiceTest, AClosedGateStartsNothingAndTwoRequestsShareOneRunWithItsOwnSessionHeader)
{
    EXPECT_EQ(Request(), nullptr);
    Engine->SynchronizationLock()->SetInternetAvailable(true); // the screen has not allowed it yet
    EXPECT_EQ(Request(), nullptr);
    EXPECT_EQ(StartedCount, 0);
    EXPECT_TRUE(Server.RequestLog().empty());

    Engine->SynchronizationLock()->SetViewAllowsSync(true);
    // Both requests are begun before either is awaited, so the second one arrives while the first
    // is still being served and must join its run.
    auto one = Engine->SynchronizationService()->RequestSync(nullptr);
    auto two = Engine->SynchronizationService()->RequestSync(nullptr);
    const auto [first, second] = Lumivast::Testing::WaitForBoth(std::move(one), std::move(two));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // RequestSync answers while the run is still active; the field is empty only after the end.
    EXPECT_EQ(Engine->SynchronizationService()->GetActiveSync(), first);
    AwaitEnd(first);

    EXPECT_EQ(StartedCount, 1);
    EXPECT_EQ(FinishedCount, 1);
    EXPECT_TRUE(first->Finished());
    EXPECT_TRUE(first->Success()) << Failures(first);
    // The steps' progress reached the run's info.
    EXPECT_TRUE(first->Progress().has_value());
    EXPECT_EQ(first->Parameter()->SynchronizationDirection(), SynchronizationDirection::Both);
    EXPECT_EQ(Engine->SynchronizationService()->GetActiveSync(), nullptr);
    EXPECT_EQ(WaitFor(UserDatabase()->ExecuteScalarAsync<int>(QStringLiteral("select count(*) from \"Mould\""))), 1);
    EXPECT_TRUE(WaitFor(Engine->SynchronizationService()->GetLastSuccessfulSyncDate()).has_value());
    // A run stamps one type, not all: Mould now, and the second run below brings the count to two.
    EXPECT_EQ(RepairStamps(), QStringList{Common::System::FullTypeName<Tests::Mould>()});

    // Every request of the run carried one session id; a request after the run carries none.
    const auto during = Server.RequestLog();
    // Guards the front() call below and keeps the loop over the requests from passing on an empty
    // log.
    ASSERT_FALSE(during.empty());
    const QString session = during.front().Header(QStringLiteral("X-Sync-Session-Id"));
    EXPECT_TRUE(SessionIdForm.match(session).hasMatch())
        << session.toStdString();
    for (const auto& request : during)
        EXPECT_EQ(request.Header(QStringLiteral("X-Sync-Session-Id")), session) << request.Path.toStdString();
    Server.ClearRequestLog();
    (void)WaitFor(Engine->HttpClientProvider()->HttpClient()->GetAsync(QString()));
    ASSERT_EQ(Server.RequestLog().size(), 1U);
    EXPECT_FALSE(Server.RequestLog().front().HasHeader(QStringLiteral("X-Sync-Session-Id")));

    // The next request starts a new run with a new session and stamps the next type's repair.
    Server.ClearRequestLog();
    const auto next = Request();
    ASSERT_NE(next, nullptr);
    // `first` is still held, so the new info cannot reuse its address and the pointer comparison
    // is meaningful.
    EXPECT_NE(next, first);
    AwaitEnd(next);
    ASSERT_FALSE(Server.RequestLog().empty());
    EXPECT_NE(Server.RequestLog().front().Header(QStringLiteral("X-Sync-Session-Id")), session);
    EXPECT_EQ(RepairStamps().size(), 2);
}

// The success date and the repair stamp are independent: a 503 on the mould's sync path withholds
// the date, but the type still counts as repaired, so the choice can move on to another type.
TEST_F(HostedSynchronizationServiceTest, ARunWithAnErrorRecordsNoSuccessDateButItsRepairStamp)
{
    OpenGate();
    Server.Faults().Add({.Kind = ReferenceServer::FaultKind::Status,
                         .Path = EngineTestDefinitions::MouldPath + QStringLiteral("/sync"),
                         .Times = 0,
                         .Status = 503});
    const auto info = Request();
    ASSERT_NE(info, nullptr);
    AwaitEnd(info);

    EXPECT_FALSE(info->Success());
    // At least one failure is required, without fixing how many the steps record for the same
    // cause.
    EXPECT_GE(info->ExceptionCount(), 1);
    EXPECT_EQ(FinishedCount, 1);
    EXPECT_FALSE(WaitFor(Engine->SynchronizationService()->GetLastSuccessfulSyncDate()).has_value());
    EXPECT_EQ(RepairStamps(), QStringList{Common::System::FullTypeName<Tests::Mould>()});
}

// Cancellation must interrupt a request that is waiting for its reply, and lowering one of the two
// gate conditions is enough to cause it.
TEST_F(HostedSynchronizationServiceTest, ClosingTheGateCancelsTheRunAndOnlyAReopenedGateStartsANewOne)
{
    OpenGate();
    // The numbers belong together: the reply is held for 10 s, the gate closes after 300 ms, and
    // the run must end within 8 s. A run that waited for the reply would exceed that limit.
    Server.Faults().Add({.Kind = ReferenceServer::FaultKind::Delay,
                         .Path = EngineTestDefinitions::MouldPath + QStringLiteral("/sync"),
                         .Delay = 10s});
    QElapsedTimer clock;
    clock.start();
    const auto info = Request();
    ASSERT_NE(info, nullptr);
    // Fires from the event loop while AwaitEnd is waiting, so the gate closes in the middle of the
    // run.
    QTimer::singleShot(300ms, [&] { Engine->SynchronizationLock()->SetInternetAvailable(false); });
    AwaitEnd(info);

    EXPECT_LT(clock.elapsed(), 8000) << "the run waited for the delayed reply";
    EXPECT_TRUE(info->Finished());
    EXPECT_FALSE(info->Success());
    EXPECT_EQ(Engine->SynchronizationService()->GetActiveSync(), nullptr);
    EXPECT_EQ(Request(), nullptr);

    // Only the internet flag was lowered; the view's permission still stands, so this one call
    // reopens the gate.
    Engine->SynchronizationLock()->SetInternetAvailable(true);
    const auto next = Request();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, info);
    AwaitEnd(next);
    EXPECT_TRUE(next->Success()) << Failures(next);
    // The request refused at the closed gate has announced no start, hence two and not three.
    EXPECT_EQ(StartedCount, 2);
}

//! A run whose steps the test writes: the body runs as the whole chain.
class ScriptedChain final : public Services::Synchronization::SyncChain
{
public:
    using Body = std::function<QCoro::Task<>(SynchronizationParameterPtr, std::stop_token)>;
    explicit ScriptedChain(Body body) : _body(std::move(body)) {}

protected:
    // Answers the parameter it was given, so whatever the body recorded in it reaches the run.
    // Progress is ignored, and an exception from the body passes through the await to the caller.
    QCoro::Task<SynchronizationParameterPtr> Execute(SynchronizationParameterPtr parameter, std::stop_token ct,
                                                     ContentModel::Threading::ProgressSink /*progress*/) override
    {
        QCoro::Task<> body = _body(parameter, std::move(ct));
        co_await std::move(body);
        co_return parameter;
    }

private:
    // A coroutine lambda reads its captures from the closure, not from its own frame, so this copy
    // has to live until the body's task has ended.
    Body _body;
};

//! Builds scripted chains and keeps what each run was built with.
class ScriptedChainBuilder final : public Services::Synchronization::ISyncChainBuilder
{
public:
    struct Build
    {
        SynchronizationDirection Direction;
        int Concurrency;
        bool WithRepairSync;
        bool RepairAll;
        std::optional<std::type_index> RepairType;
    };

    Services::Synchronization::SyncChainPtr
    BuildSynchronizationSteps(const SynchronizationSettings& settings, Services::Synchronization::SynchronizationContextPtr,
                              std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>,
                              std::optional<std::type_index> repairSyncType) override
    {
        // Recorded at build time, so a test sees what the run service passed on even if the script
        // then fails.
        Builds.push_back({settings.SyncDirection(), settings.Concurrency(), settings.WithRepairSync(), settings.RepairAll(),
                          repairSyncType});
        // The chain copies Script. Assign a new script before requesting the run it is meant for;
        // chains already built keep theirs.
        return std::make_shared<ScriptedChain>(Script);
    }
    [[nodiscard]] QString GetDescriptionForStep(std::int32_t step) const override { return QString::number(step); }

    // By default a run ends at once and successfully. The co_return is what makes the lambda a
    // coroutine.
    ScriptedChain::Body Script = [](SynchronizationParameterPtr, std::stop_token) -> QCoro::Task<> { co_return; };
    std::vector<Build> Builds;
};

//! A record type the registry still knows although no entity definition names it any more.
struct RetiredRecord
{
};

//! The same signed-in engine, with the application's chain builder replaced by a scripted one, so
//! the run service is seen apart from the steps.
class ScriptedRunTest : public HostedSynchronizationServiceTest
{
protected:
    EngineOverrides Overrides() override
    {
        EngineOverrides overrides;
        // The factory captures the shared pointer, so engine and test use the same builder: the
        // test can change Script between runs and read Builds afterwards.
        overrides.SyncChainBuilder = [builder = Builder](const EngineServices&) -> Services::Synchronization::ISyncChainBuilderPtr {
            return builder;
        };
        return overrides;
    }

    // Empty when the shared client has no session header. This reads the client's defaults
    // directly, without sending a request.
    [[nodiscard]] std::optional<QString> SessionHeader() const
    {
        const auto client = Engine->HttpClientProvider()->HttpClient();
        return std::as_const(*client).DefaultRequestHeaders().Value(SynchronizationService::SyncDebugHeader);
    }

    // A larger daysAgo makes an older stamp: 7 lies before 1 and so comes up for repair sooner.
    void PutRepairStamp(const QString& typeName, double daysAgo)
    {
        auto row = std::make_shared<Models::Synchronization::LastRepairSync>();
        row->TypeName = typeName;
        row->LasRepairedAt = Common::System::DateTime::Now().AddDays(-daysAgo);
        (void)WaitFor(UserDatabase()->InsertOrReplaceAsync(row));
    }

    // Created by the member initialiser, so it exists when the base SetUp calls Overrides().
    std::shared_ptr<ScriptedChainBuilder> Builder = std::make_shared<ScriptedChainBuilder>();
};

// Crosses success and failure with ending at once and ending after a wait; the clean-up has to be
// the same in all four cases.
TEST_F(ScriptedRunTest, EveryWayARunEndsClearsTheFieldDropsTheHeaderAndAnnouncesTheEnd)
{
    using Common::System::InvalidOperationException;
    std::optional<QString> headerDuringRun;
    // Writes to the local variable by reference from inside the run, the only time at which the
    // header should be present.
    auto note = [this, &headerDuringRun] { headerDuringRun = SessionHeader(); };
    struct Case
    {
        const char* Name;
        ScriptedChain::Body Body;
        bool Fails;
    };
    // The first two end before the request has returned: the run must not leave its ended info
    // in the single-run field, or no later request could start a run.
    const Case cases[] = {
        {"ends at once",
         [note](SynchronizationParameterPtr, std::stop_token) -> QCoro::Task<> {
             note();
             co_return;
         },
         false},
        {"fails at once",
         [note](SynchronizationParameterPtr, std::stop_token) -> QCoro::Task<> {
             note();
             throw InvalidOperationException(QStringLiteral("the chain broke on {0}"));
             // Never reached, but without it the lambda would contain no coroutine keyword and
             // would throw straight out of the call instead of through its task.
             co_return;
         },
         true},
        {"ends after a wait",
         [note](SynchronizationParameterPtr, std::stop_token) -> QCoro::Task<> {
             // The wait suspends the body, so the request can return while the run is still
             // active.
             co_await QCoro::sleepFor(20ms);
             note();
         },
         false},
        {"fails after a wait",
         [note](SynchronizationParameterPtr, std::stop_token) -> QCoro::Task<> {
             co_await QCoro::sleepFor(20ms);
             note();
             throw InvalidOperationException(QStringLiteral("the chain broke on {0}"));
         },
         true},
    };
    OpenGate();
    std::vector<SynchronizationInfoPtr> runs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Builder->Script = c.Body;
        // Cleared for each case, so a header noted by the previous run cannot satisfy the check
        // below.
        headerDuringRun.reset();
        // The counters add up over the four cases, so each one is measured against its own
        // starting values.
        const int started = StartedCount;
        const int finished = FinishedCount;
        // A new capture for each case keeps the failure text of an earlier run out of this one's
        // log check.
        const Lumivast::Testing::LogCapture log;

        const auto info = Request();
        ASSERT_NE(info, nullptr);
        AwaitEnd(info);

        EXPECT_TRUE(info->Finished());
        EXPECT_EQ(Engine->SynchronizationService()->GetActiveSync(), nullptr);
        EXPECT_EQ(StartedCount, started + 1);
        EXPECT_EQ(FinishedCount, finished + 1);
        EXPECT_EQ(info->Success(), !c.Fails) << Failures(info);
        // A chain that throws also leaves the run marked as cancelled, although nobody closed the
        // gate.
        EXPECT_EQ(info->IsCancelled(), c.Fails);
        EXPECT_EQ(info->ExceptionCount(), c.Fails ? 1 : 0);
        ASSERT_TRUE(headerDuringRun.has_value());
        EXPECT_TRUE(SessionIdForm.match(*headerDuringRun).hasMatch()) << headerDuringRun->toStdString();
        EXPECT_FALSE(SessionHeader().has_value());
        const auto entries = log.Entries();
        // The run logs its duration at debug level; "Synczeit: 0 min, 0 sec und 23 ms" would
        // match.
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
            return entry.Severity == Common::Debugging::Severity::Debug
                   && QRegularExpression(QStringLiteral("^Synczeit: \\d+ min, \\d+ sec und \\d+ ms$")).match(entry.Message).hasMatch();
        }));
        // The failure is logged as it stands, braces and all.
        EXPECT_EQ(log.Contains(QStringLiteral("the chain broke on {0}")), c.Fails);
        // The earlier infos are kept in `runs`, so their addresses stay taken and a new run cannot
        // look like an old one by chance.
        for (const auto& earlier : runs)
            EXPECT_NE(info, earlier);
        runs.push_back(info);
    }
}

// A failure before the run begins comes out of RequestSync itself, with no start announced, and
// must not block later requests.
TEST_F(ScriptedRunTest, ARequestThatCannotBePreparedFailsAndLeavesTheFieldEmpty)
{
    OpenGate();
    struct Case
    {
        const char* Name;
        std::function<void()> Arrange;
        std::shared_ptr<const SynchronizationSettings> Settings;
        QString Message;
    };
    // The first case breaks the engine's state by removing the user and asks for the default run;
    // the second leaves the state alone and breaks the settings with a type that has no
    // definition.
    const Case cases[] = {
        {"nobody is signed in", [this] { WaitFor(Engine->UserService()->RemoveCurrentActiveUser()); }, nullptr,
         QStringLiteral("No user found while synchronizing!")},
        {"a record type without definition", [] {},
         std::make_shared<const SynchronizationSettings>(SynchronizationDirection::Both,
                                                         std::vector<std::type_index>{typeid(RetiredRecord)}),
         QStringLiteral("The given key '%1' was not present in the dictionary.").arg(Common::System::FullTypeName<RetiredRecord>())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        // FailureOf turns the exception into a value, so its message can be compared after the
        // wait.
        const auto failure =
            WaitFor(Lumivast::Testing::FailureOf(Engine->SynchronizationService()->RequestSync(c.Settings)));
        ASSERT_TRUE(failure.exception);
        EXPECT_EQ(failure.Message(), c.Message);
        EXPECT_EQ(StartedCount, 0);
        EXPECT_EQ(Engine->SynchronizationService()->GetActiveSync(), nullptr);
        // Signed in again, the next request starts a run.
        WaitFor(Engine->UserService()->SetCurrentUser(SignedIn));
        const auto info = Request();
        ASSERT_NE(info, nullptr);
        AwaitEnd(info);
        EXPECT_EQ(StartedCount, 1);
        // The handler keeps counting on this member, and the next case again expects zero after
        // its failed request.
        StartedCount = 0;
    }
}

// Compares what the chain builder receives for a default run and for a base run made with the same
// engine.
TEST_F(ScriptedRunTest, DefaultSettingsRepairAndTheBaseRunOnlyDownloadsWithoutStampingAType)
{
    OpenGate();
    const auto full = Request();
    ASSERT_NE(full, nullptr);
    AwaitEnd(full);
    const auto base = WaitFor(Engine->SynchronizationService()->RequestBaseSync());
    ASSERT_NE(base, nullptr);
    AwaitEnd(base);

    // One chain is built for each run, in order; the size is asserted because both entries are
    // then read by index.
    ASSERT_EQ(Builder->Builds.size(), 2U);
    const auto& fullBuild = Builder->Builds[0];
    EXPECT_EQ(fullBuild.Direction, SynchronizationDirection::Both);
    EXPECT_EQ(fullBuild.Concurrency, 2);
    EXPECT_TRUE(fullBuild.WithRepairSync);
    EXPECT_TRUE(fullBuild.RepairAll);
    // No type has been stamped yet, so the default run picks Mould.
    EXPECT_EQ(fullBuild.RepairType, std::optional<std::type_index>(typeid(Tests::Mould)));
    EXPECT_EQ(full->Settings()->SyncDirection(), SynchronizationDirection::Both);

    const auto& baseBuild = Builder->Builds[1];
    EXPECT_EQ(baseBuild.Direction, SynchronizationDirection::Incoming);
    EXPECT_EQ(baseBuild.Concurrency, 2);
    EXPECT_FALSE(baseBuild.WithRepairSync);
    // RepairAll stays set for the base run, but with WithRepairSync off no type is chosen. Do not
    // read this flag alone as a sign that a repair takes place.
    EXPECT_TRUE(baseBuild.RepairAll);
    EXPECT_FALSE(baseBuild.RepairType.has_value());
    EXPECT_EQ(base->Settings()->SyncDirection(), SynchronizationDirection::Incoming);

    // The run itself always moves both ways, over every record type.
    for (const auto& info : {full, base}) {
        EXPECT_EQ(info->Parameter()->SynchronizationDirection(), SynchronizationDirection::Both);
        EXPECT_EQ(info->Parameter()->EntitiesToSync().size(), 2U);
    }
}

// Defined types without a stamp come first, in order; once all have one, the oldest stamp decides.
// A stamp whose type has no definition takes part in that comparison and is deleted.
TEST_F(ScriptedRunTest, TheRepairGoesToAnUnstampedTypeFirstThenToTheOldestStamp)
{
    // Registration lets the stored name resolve to a type. RetiredRecord still has no definition,
    // so it is never picked for lacking a stamp, only for holding the oldest one.
    Models::Synchronization::SyncTypeRegistry::Register<RetiredRecord>();
    const QString mould = Common::System::FullTypeName<Tests::Mould>();
    const QString blob = Common::System::FullTypeName<Models::Database::Blob::Blob>();
    const QString retired = Common::System::FullTypeName<RetiredRecord>();
    const QString unknown = QStringLiteral("Gone.Record");
    using Stamps = std::vector<std::pair<QString, double>>;
    struct Case
    {
        const char* Name;
        Stamps Rows;
        std::optional<std::type_index> Chosen;
        // Names of the stamps expected after the run. The scripted chain writes none, so the first
        // case stays empty although Mould was chosen.
        QStringList Left;
    };
    // In the last two cases the 7-day-old row is the oldest. RetiredRecord is known to the
    // registry and is handed to the builder; "Gone.Record" resolves to nothing, so the builder
    // gets no type. Either way that row goes, and the stamps for Blob and Mould remain.
    const Case cases[] = {
        {"no stamp yet", {}, typeid(Tests::Mould), {}},
        {"the first type stamped", {{mould, 1}}, typeid(Models::Database::Blob::Blob), {mould}},
        {"every type stamped, the second oldest", {{mould, 1}, {blob, 7}}, typeid(Models::Database::Blob::Blob), {blob, mould}},
        {"every type stamped, the first oldest", {{mould, 7}, {blob, 1}}, typeid(Tests::Mould), {blob, mould}},
        {"the oldest names a type without definition", {{mould, 3}, {blob, 1}, {retired, 7}}, typeid(RetiredRecord), {blob, mould}},
        {"the oldest names no known type", {{mould, 3}, {blob, 1}, {unknown, 7}}, std::nullopt, {blob, mould}},
    };
    OpenGate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        (void)WaitFor(UserDatabase()->ExecuteAsync(QStringLiteral("delete from \"LastRepairSync\"")));
        for (const auto& [name, daysAgo] : c.Rows)
            PutRepairStamp(name, daysAgo);

        const auto info = Request();
        ASSERT_NE(info, nullptr);
        AwaitEnd(info);

        ASSERT_FALSE(Builder->Builds.empty());
        // Builds grows over the cases, so the last entry belongs to the run just finished.
        EXPECT_EQ(Builder->Builds.back().RepairType, c.Chosen);
        QStringList left = RepairStamps();
        QStringList expected = c.Left;
        // Both lists are sorted because the stamps are read without a defined order.
        left.sort();
        expected.sort();
        EXPECT_EQ(left, expected);
    }
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted
