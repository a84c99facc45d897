#pragma once

// Whole runs of the engine against the reference server with the technician's local changes in
// place: a signed-in engine over real database files, a converged first run, then local edits
// and server changes, so that a faulted run has rows to upload and pages to download. The checks
// say what every run under a fault must keep: nothing local is lost or marked "ok" without having
// reached the server, and the next run without faults converges.

#include "Lumivast.EntityModel.Synchronization.Hosted/EngineServices.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/Synchronization/HostedSynchronizationService.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUserData.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/System/Exception.h"
#include "tests/Lumivast.EntityModel.Synchronization.Hosted/EngineTestInputs.h"
#include "tests/support/AsyncTest.h"
#include "tools/ReferenceServer/Server.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {

using namespace std::chrono_literals;
using Services::Synchronization::SynchronizationInfoPtr;
using Synchronization::Testing::EngineTestDefinitions;

//! A mould as the comparisons see it.
struct MouldState
{
    QString Name;
    qint64 Version = 0;
    friend bool operator==(const MouldState&, const MouldState&) = default;
};
using MouldStates = std::map<QUuid, MouldState>;

inline void PrintTo(const MouldState& state, std::ostream* out)
{
    *out << state.Name.toStdString() << "@" << state.Version;
}

//! Requests a run of `engine` and waits for its end; a run that does not end within the limit
//! aborts the test executable (a hang is a failure of its own).
inline SynchronizationInfoPtr RunToEndOn(EngineServices& engine, std::chrono::milliseconds limit = 60s)
{
    const auto info = Lumivast::Testing::WaitFor(engine.SynchronizationService()->RequestSync(nullptr));
    EXPECT_NE(info, nullptr) << "the gate refused the run";
    if (!info)
        return info;
    Lumivast::Testing::WaitFor(info->SynchronizationTask(), limit);
    EXPECT_TRUE(info->Finished());
    EXPECT_EQ(engine.SynchronizationService()->GetActiveSync(), nullptr);
    return info;
}

//! Another device of the same technician: an engine over folders, a database and a credential
//! store of its own, signed in against the same server and with one run behind it. Lives on the
//! test's thread, as the fixture's engine does.
class SecondDevice
{
public:
    SecondDevice(const QString& baseUrl, const QString& email, const QString& password)
    {
        EXPECT_TRUE(_root.isValid());
        auto inputs = Synchronization::Testing::MakeEngineInputs(_root, baseUrl, _aggregator);
        inputs.TokenProtection = _protection;
        _engine = std::make_unique<EngineServices>(std::move(inputs));
        const auto auth = Lumivast::Testing::WaitFor(_engine->LoginService()->Login(email, password));
        _userId = auth->SpecificUser->Id;
        Lumivast::Testing::WaitFor(_engine->UserService()->SetCurrentUser(auth));
        _engine->SynchronizationLock()->SetInternetAvailable(true);
        _engine->SynchronizationLock()->SetViewAllowsSync(true);
        const auto first = Run();
        EXPECT_TRUE(first && first->Success());
    }
    SecondDevice(const SecondDevice&) = delete;
    SecondDevice& operator=(const SecondDevice&) = delete;

    ~SecondDevice()
    {
        _engine.reset();
        if (!_userId.isNull())
            Lumivast::Testing::WaitFor(_protection->ForgetAsync(_userId));
    }

    SynchronizationInfoPtr Run() { return RunToEndOn(*_engine); }

    [[nodiscard]] std::shared_ptr<Synchronization::Tests::Mould> LocalMould(const QUuid& id)
    {
        return Lumivast::Testing::WaitFor(Connection()->Connection()->FindAsync<Synchronization::Tests::Mould>(Common::Sqlite::Database::SqlValue(id)));
    }

    //! The technician of this device renames the mould, as the application writes it.
    void Rename(const QUuid& id, const QString& name)
    {
        auto mould = LocalMould(id);
        ASSERT_NE(mould, nullptr) << "the second device does not have the mould";
        mould->Name = name;
        ASSERT_TRUE(Lumivast::Testing::WaitFor(
            Connection()->SyncStateEntityManager()->RepositoryFor<Synchronization::Tests::Mould>()->Update(mould)));
    }

private:
    [[nodiscard]] std::shared_ptr<Services::Database::DbConnection> Connection()
    {
        return Lumivast::Testing::WaitFor(_engine->UserService()->GetCurrentActiveUser())->UserConnection;
    }

    QTemporaryDir _root;
    std::shared_ptr<Framework::Events::EventAggregator> _aggregator = std::make_shared<Framework::Events::EventAggregator>();
    std::shared_ptr<const Services::User::ActiveUserTokenProtection> _protection =
        std::make_shared<const Services::User::ActiveUserTokenProtection>(
            QStringLiteral("Lumivast.Tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::unique_ptr<EngineServices> _engine;
    QUuid _userId;
};

class FaultRunFixture : public ::testing::Test
{
protected:
    static inline const QString Email = QStringLiteral("technician@example.com");
    static inline const QString Password = QStringLiteral("s3cret");
    static constexpr int PageSize = 4;
    static constexpr int ServerRows = 12;

    //! The server hands out `pageSize` rows a page.
    explicit FaultRunFixture(int pageSize = PageSize)
        : Server{ReferenceServer::ServerOptions{
              .PageSize = pageSize, .OnRequest = [this](const ReferenceServer::RequestRecord& record) {
                  std::lock_guard lock(_onReplyMutex);
                  if (_onReply)
                      _onReply(record);
              }}}
    {
    }

    //! The server with its rows, a signed-in engine and one converged run; then the local edits.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "No session bus: run the tests through scripts/test.sh, which starts the Secret Service";
        ASSERT_TRUE(Root.isValid());
        Server.AddUser(ReferenceServer::UserAccount{Email, Password, QJsonObject{{"name", "Tess"}}});
        Server.AddPath(EngineTestDefinitions::MouldPath);
        Server.AddPath(EngineTestDefinitions::BlobPath);
        for (int n = 1; n <= ServerRows; ++n)
            ServerIds.push_back(PutServerMould(QUuid::createUuid(), QStringLiteral("S-%1").arg(n)));
        Server.Start();
        StartEngine();
        BeforeSignIn();
        const auto auth = Lumivast::Testing::WaitFor(Engine->LoginService()->Login(Email, Password));
        UserId = auth->SpecificUser->Id;
        Lumivast::Testing::WaitFor(Engine->UserService()->SetCurrentUser(auth));
        OpenGate();
        const auto first = RunToEnd();
        ASSERT_TRUE(first->Success()) << Failures(first);
        ASSERT_EQ(LocalMoulds().size(), std::size_t(ServerRows));
    }

    void TearDown() override
    {
        Engine.reset();
        if (!UserId.isNull())
            Lumivast::Testing::WaitFor(Protection->ForgetAsync(UserId));
    }

    //! Runs once the engine exists, before its first request (client settings go here).
    virtual void BeforeSignIn() {}

    //! A new engine over the same folders and credential store, as a new start of the application.
    void StartEngine()
    {
        Engine.reset();
        auto inputs = Synchronization::Testing::MakeEngineInputs(Root, Server.BaseUrl(), Aggregator);
        inputs.TokenProtection = Protection;
        Engine = std::make_unique<EngineServices>(std::move(inputs));
    }

    void OpenGate()
    {
        Engine->SynchronizationLock()->SetInternetAvailable(true);
        Engine->SynchronizationLock()->SetViewAllowsSync(true);
    }

    //! Requests a run and waits for its end; a run that does not end within the limit aborts the
    //! test executable (a hang is a failure of its own).
    SynchronizationInfoPtr RunToEnd(std::chrono::milliseconds limit = 60s) { return RunToEndOn(*Engine, limit); }

    //! Starts a write of the technician's on the test's own thread, where the application's
    //! coroutines run, from a statement hook on a connection's thread, without waiting for it:
    //! `task` keeps it going and `result` takes its answer.
    static void StartOnTheTestThread(std::function<QCoro::Task<bool>()> write, std::optional<QCoro::Task<>>& task,
                                     std::optional<bool>& result)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [write = std::move(write), &task, &result] {
                task.emplace([](std::function<QCoro::Task<bool>()> start, std::optional<bool>& answer) -> QCoro::Task<> {
                    QCoro::Task<bool> running = start();
                    answer = co_await std::move(running);
                }(write, result));
            },
            Qt::QueuedConnection);
    }

    //! A second device of the technician, signed in and synchronised once.
    [[nodiscard]] std::unique_ptr<SecondDevice> StartSecondDevice() const
    {
        return std::make_unique<SecondDevice>(Server.BaseUrl(), Email, Password);
    }

    QUuid PutServerMould(const QUuid& id, const QString& name)
    {
        Server.PutRow(EngineTestDefinitions::MouldPath,
                      QJsonObject{{"Id", id.toString(QUuid::WithoutBraces)}, {"name", name}, {"level", 1}});
        return id;
    }

    [[nodiscard]] std::shared_ptr<Services::Database::DbConnection> UserConnection()
    {
        return Lumivast::Testing::WaitFor(Engine->UserService()->GetCurrentActiveUser())->UserConnection;
    }

    //! The application's way of writing moulds: through the sync-state repository.
    [[nodiscard]] auto Moulds() { return UserConnection()->SyncStateEntityManager()->RepositoryFor<Synchronization::Tests::Mould>(); }

    //! Every local row of the mould table, whatever its state.
    [[nodiscard]] std::vector<std::shared_ptr<Synchronization::Tests::Mould>> LocalMoulds()
    {
        return Lumivast::Testing::WaitFor(UserConnection()->Connection()->QueryAsync<Synchronization::Tests::Mould>(
            QStringLiteral("select * from \"Mould\"")));
    }

    [[nodiscard]] std::shared_ptr<Synchronization::Tests::Mould> LocalMould(const QUuid& id)
    {
        for (auto& row : LocalMoulds())
            if (row->Id == id)
                return row;
        return nullptr;
    }

    //! The server's live moulds.
    [[nodiscard]] MouldStates ServerMoulds() const
    {
        MouldStates states;
        for (const QJsonObject& row : Server.Rows(EngineTestDefinitions::MouldPath))
            if (row.value(QStringLiteral("deleted_at")).isNull())
                states[QUuid(row.value(QStringLiteral("Id")).toString())] =
                    MouldState{row.value(QStringLiteral("name")).toString(),
                               qint64(row.value(QStringLiteral("version")).toDouble())};
        return states;
    }

    [[nodiscard]] std::optional<QJsonObject> ServerMould(const QUuid& id) const
    {
        return Server.Row(EngineTestDefinitions::MouldPath, id.toString(QUuid::WithoutBraces));
    }

    //! The technician's edits: three new moulds, two renamed ones and one deleted one.
    void MakeLocalChanges()
    {
        const auto repository = Moulds();
        for (int n = 1; n <= 3; ++n) {
            auto mould = Synchronization::Tests::MakeMould(QStringLiteral("L-new-%1").arg(n));
            ASSERT_TRUE(Lumivast::Testing::WaitFor(repository->Insert(mould)));
            Inserted[mould->Id] = mould->Name;
        }
        for (int n = 0; n < 2; ++n) {
            auto mould = LocalMould(ServerIds[std::size_t(n)]);
            ASSERT_NE(mould, nullptr);
            mould->Name = QStringLiteral("L-upd-%1").arg(n + 1);
            ASSERT_TRUE(Lumivast::Testing::WaitFor(repository->Update(mould)));
            Updated[mould->Id] = mould->Name;
        }
        auto gone = LocalMould(ServerIds[2]);
        ASSERT_NE(gone, nullptr);
        ASSERT_TRUE(Lumivast::Testing::WaitFor(repository->Delete(gone)));
        Deleted.push_back(gone->Id);
    }

    //! Changes made on the server meanwhile: six new moulds and one renamed, two pages of download.
    void ChangeServer()
    {
        for (int n = 1; n <= 6; ++n)
            PutServerMould(QUuid::createUuid(), QStringLiteral("N-%1").arg(n));
        PutServerMould(ServerIds[5], QStringLiteral("S-6-changed"));
    }

    //! What every run must keep, faulted or not: each local edit is still there locally (pending)
    //! or has reached the server, and a local row marked "ok" matches the server's row.
    void ExpectNoLocalChangeLost()
    {
        for (const auto& [id, name] : EditedNames()) {
            const auto local = LocalMould(id);
            ASSERT_NE(local, nullptr) << "local edit lost: " << name.toStdString();
            EXPECT_EQ(local->Name, name) << "local edit overwritten";
            if (local->SyncStatus == u"ok") {
                const auto remote = ServerMould(id);
                ASSERT_TRUE(remote.has_value()) << "marked ok but not on the server: " << name.toStdString();
                EXPECT_EQ(remote->value(QStringLiteral("name")).toString(), name) << "marked ok but not on the server";
            }
        }
        for (const QUuid& id : Deleted) {
            const auto local = LocalMould(id);
            if (local) {
                EXPECT_EQ(local->SyncStatus, QStringLiteral("delete")) << "local deletion lost";
            } else {
                const auto remote = ServerMould(id);
                ASSERT_TRUE(remote.has_value());
                EXPECT_FALSE(remote->value(QStringLiteral("deleted_at")).isNull()) << "deleted locally, not on the server";
            }
        }
        const MouldStates server = ServerMoulds();
        for (const auto& local : LocalMoulds()) {
            if (local->SyncStatus != u"ok")
                continue;
            const auto found = server.find(local->Id);
            ASSERT_NE(found, server.end()) << "an ok row the server does not have: " << local->Name.toStdString();
            // A row the faulted download did not bring yet is older; one that differs at the
            // server's version was marked "ok" without its change reaching the server.
            if (found->second.Name != local->Name) {
                EXPECT_LT(local->Version, found->second.Version) << "an ok row that differs from the server's";
            }
        }
    }

    //! After a run without faults: every local row is "ok" and equals the server's row, and every
    //! local edit is on the server.
    void ExpectConverged()
    {
        MouldStates local;
        for (const auto& row : LocalMoulds()) {
            EXPECT_EQ(row->SyncStatus, QStringLiteral("ok")) << row->Name.toStdString() << " " << row->SyncError.toStdString();
            local[row->Id] = MouldState{row->Name, row->Version};
        }
        const MouldStates server = ServerMoulds();
        EXPECT_EQ(local, server);
        for (const auto& [id, name] : EditedNames()) {
            const auto found = server.find(id);
            ASSERT_NE(found, server.end()) << name.toStdString() << " is not on the server";
            EXPECT_EQ(found->second.Name, name);
        }
        for (const QUuid& id : Deleted)
            EXPECT_EQ(server.count(id), 0U) << "a local deletion did not reach the server";
    }

    //! The next run, without faults: it succeeds and converges.
    void ExpectNextRunConverges()
    {
        const auto next = RunToEnd();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->Success()) << Failures(next);
        ExpectConverged();
    }

    //! Each collected failure has a readable text.
    static void ExpectReadableFailures(const SynchronizationInfoPtr& info)
    {
        for (const auto& failure : info->Parameter()->Exceptions())
            EXPECT_FALSE(Common::System::ExceptionFullText(failure).trimmed().isEmpty());
    }

    //! The failures of a run as text, for messages of failed expectations.
    static std::string Failures(const SynchronizationInfoPtr& info)
    {
        std::string text;
        for (const auto& failure : info->Parameter()->Exceptions())
            text += Common::System::ExceptionFullText(failure).toStdString() + "\n";
        return text;
    }

    [[nodiscard]] std::map<QUuid, QString> EditedNames() const
    {
        auto names = Inserted;
        names.insert(Updated.begin(), Updated.end());
        return names;
    }

    //! Called on a serving thread with each request whose reply is ready, just before it is sent.
    void SetOnReply(std::function<void(const ReferenceServer::RequestRecord&)> onReply)
    {
        std::lock_guard lock(_onReplyMutex);
        _onReply = std::move(onReply);
    }

    //! Runs `action` on the test thread (the engine's) while the server holds back the reply to
    //! the first request for which `at` holds: the run stays at that point until the action has
    //! ended, which forces an interleaving of the technician's work with the run's steps. The
    //! flag tells whether the moment came.
    std::shared_ptr<std::atomic<bool>> ActWhileTheServerHoldsItsReply(
        std::function<bool(const ReferenceServer::RequestRecord&)> at, std::function<QCoro::Task<>()> action)
    {
        auto acted = std::make_shared<std::atomic<bool>>(false);
        SetOnReply([at = std::move(at), action = std::move(action), acted](const ReferenceServer::RequestRecord& record) {
            if (acted->load() || !at(record) || acted->exchange(true))
                return;
            auto ended = std::make_shared<std::promise<void>>();
            std::future<void> done = ended->get_future();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [action, ended] {
                    Lumivast::Testing::RunAsync(action);
                    ended->set_value();
                },
                Qt::QueuedConnection);
            if (done.wait_for(30s) != std::future_status::ready)
                ADD_FAILURE() << "the action on the test thread did not end";
        });
        return acted;
    }

private:
    std::mutex _onReplyMutex;
    std::function<void(const ReferenceServer::RequestRecord&)> _onReply;

protected:
    ReferenceServer::Server Server;
    QTemporaryDir Root;
    std::shared_ptr<Framework::Events::EventAggregator> Aggregator = std::make_shared<Framework::Events::EventAggregator>();
    // A credential-store service of its own, so no entry of a real installation is touched.
    const QString CredentialService = QStringLiteral("Lumivast.Tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::shared_ptr<const Services::User::ActiveUserTokenProtection> Protection =
        std::make_shared<const Services::User::ActiveUserTokenProtection>(CredentialService);
    std::unique_ptr<EngineServices> Engine;
    QUuid UserId;
    std::vector<QUuid> ServerIds;
    std::map<QUuid, QString> Inserted;
    std::map<QUuid, QString> Updated;
    std::vector<QUuid> Deleted;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
