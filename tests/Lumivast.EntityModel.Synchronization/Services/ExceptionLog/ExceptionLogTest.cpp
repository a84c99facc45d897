#include "Lumivast.EntityModel.Synchronization/Services/Database/DbConnection.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/ExceptionLogService.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/LogManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/StructuredLogTarget.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/UserLog.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"
#include "tests/Lumivast.EntityModel.Synchronization/TestEntityDefinition.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TemporaryDatabaseFolder.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <sstream>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {

using Common::Debugging::Severity;
using Common::Debugging::Log::LogEntry;
using Lumivast::Testing::WaitFor;
using Models::Database::User::UserLog;

namespace {

class FixedDeviceInfo : public DeviceInfo::IDeviceInfoProvider
{
public:
    QString GetAppVersion() const override { return QStringLiteral("1.2.3"); }
    QString GetDeviceInformationAsJson() const override { return QStringLiteral("{\"os\":\"linux\"}"); }
    QString GetDeviceInformationAsHtmlTable() const override { return QStringLiteral("<table></table>"); }
};

//! The signed-in user as far as the log services ask for it.
class SignedInUser : public User::IUserService
{
public:
    ActiveUserDataPtr Data;

    QCoro::Task<> SetCurrentUser(Models::Login::AuthenticationPtr) override { co_return; }
    QCoro::Task<ActiveUserDataPtr> GetCurrentActiveUser() override { co_return ActiveUserDataPtr(Data); }
    ActiveUserDataPtr TryGetCurrentActiveUser() const override { return Data; }
    QCoro::Task<IUserPtr> GetCurrentUser() override { co_return IUserPtr(); }
    QCoro::Task<> RemoveCurrentActiveUser() override { co_return; }
    QCoro::Task<IUserPtr> GetDBUser() override { co_return IUserPtr(); }
};

//! Routes spdlog's global logger into a text buffer while it lives.
class SpdlogCapture
{
public:
    SpdlogCapture()
        : _previous(spdlog::default_logger())
    {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(_out);
        sink->set_pattern("%l|%v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~SpdlogCapture() { spdlog::set_default_logger(_previous); }
    [[nodiscard]] std::string Text() const { return _out.str(); }

private:
    std::shared_ptr<spdlog::logger> _previous;
    std::ostringstream _out;
};

LogEntry Entry(Severity severity, const QString& message)
{
    LogEntry entry(message, severity);
    entry.Caller = QStringLiteral("M");
    entry.LineNumber = 42;
    entry.Path = QStringLiteral("/src/app/F.cpp");
    return entry;
}

} // namespace

TEST(StructuredLogTargetTest, OneEventPerEntryWithTheTextAsItIs)
{
    SpdlogCapture capture;
    StructuredLogTarget target;
    target.Log(Entry(Severity::Info, QStringLiteral("T")));
    target.Log(Entry(Severity::Error, QStringLiteral("failed for {0} in {\"a\":1}")));
    target.Log(Entry(Severity(150), QStringLiteral("dropped")));
    EXPECT_EQ(capture.Text(), "info|[F.cpp#M@42] T\nerror|[F.cpp#M@42] failed for {0} in {\"a\":1}\n");

    LogEntry windows = Entry(Severity::Trace, QStringLiteral("x"));
    windows.Path = QStringLiteral("C:\\src\\G.cs");
    EXPECT_EQ(StructuredLogTarget::Format(windows), QStringLiteral("[G.cs#M@42] x"));
}

class ExceptionLogServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto connection = Folder.Open();
        auto sync = Folder.Open();
        WaitFor(connection->CreateTableAsync<UserLog>());
        const Tests::TestEntityDefinition definitions;
        auto data = std::make_shared<Models::Database::User::ActiveUserData>();
        data->User = std::make_shared<Models::Database::User::ActiveUser>();
        data->User->UserId = QUuid::createUuid();
        data->UserConnection = Database::DbConnection::CreateUserConnection(
            data->User->UserId, Implementations::SimpleStatusConstraints::DefaultCollection(), connection,
            definitions.CreateEntityManager(connection), sync, definitions.CreateEntityManager(sync));
        Users->Data = data;
        Connection = connection;
    }

    void Row(int daysAgo, const QString& syncError)
    {
        auto row = std::make_shared<UserLog>();
        row->Id = QUuid::createUuid();
        row->Message = QString::number(daysAgo) + QLatin1Char('|') + (syncError.isNull() ? QStringLiteral("null") : syncError);
        row->Timestamp = Common::System::DateTimeOffset::Now().AddDays(-daysAgo);
        row->SyncError = syncError;
        WaitFor(Connection->InsertAsync(row));
    }

    Lumivast::Testing::TemporaryDatabaseFolder Folder;
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> Connection;
    std::shared_ptr<SignedInUser> Users = std::make_shared<SignedInUser>();
};

TEST_F(ExceptionLogServiceTest, CleaningKeepsRecentRowsWithoutErrors)
{
    Row(3, QString());
    Row(1, QString());
    Row(1, QStringLiteral(""));
    Row(0, QStringLiteral("upload failed"));
    ExceptionLogService service(std::make_shared<FixedDeviceInfo>(), Users);
    WaitFor(service.CleanLogsFromDatabase());
    const auto left = WaitFor(LogManager(Users).GetAllDBUserLogs());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->Message, QStringLiteral("1|null"));

    Users->Data = nullptr;
    EXPECT_THROW(WaitFor(service.CleanLogsFromDatabase()), Common::System::InvalidOperationException);
    EXPECT_TRUE(WaitFor(LogManager(Users).GetAllDBUserLogs()).empty());
}

TEST_F(ExceptionLogServiceTest, ALogEntryBecomesANewRowThatIsNotStored)
{
    ExceptionLogService service(std::make_shared<FixedDeviceInfo>(), Users);
    const auto row = service.CreateLogEntry(Entry(Severity::Warning, QStringLiteral("careful")));
    EXPECT_EQ(row->UserId, Users->Data->User->UserId);
    EXPECT_EQ(row->Severity, QStringLiteral("Warning"));
    EXPECT_EQ(row->Message, QStringLiteral("careful"));
    EXPECT_EQ(row->LineNumber, 42);
    EXPECT_EQ(row->AppVersion, QStringLiteral("1.2.3"));
    EXPECT_EQ(row->DeviceInfo, QStringLiteral("{\"os\":\"linux\"}"));
    EXPECT_EQ(row->SyncStatus, QStringLiteral("insert"));
    EXPECT_NE(row->Id, service.CreateLogEntry(Entry(Severity::Info, QStringLiteral("x")))->Id);

    Users->Data = nullptr;
    EXPECT_FALSE(service.CreateLogEntry(Entry(Severity::Info, QStringLiteral("x")))->UserId.has_value());
    EXPECT_TRUE(WaitFor(LogManager(Users).GetAllDBUserLogs()).empty());
}

TEST_F(ExceptionLogServiceTest, UnobservedFailuresAreLoggedOncePerServiceUnlessObserved)
{
    const ExceptionLogService service(std::make_shared<FixedDeviceInfo>(), Users);
    const Common::System::AggregateException failure(std::vector<std::exception_ptr>{
        std::make_exception_ptr(Common::System::InvalidOperationException(QStringLiteral("boom-unobserved")))});
    {
        Tests::LogCapture log;
        ExceptionLogService::ReportUnobservedTaskException(failure, true);
        EXPECT_EQ(log.CountContaining(QStringLiteral("boom-unobserved")), 0);
    }
    int once = 0;
    {
        Tests::LogCapture log;
        ExceptionLogService::ReportUnobservedTaskException(failure, false);
        once = log.CountContaining(QStringLiteral("boom-unobserved"));
        EXPECT_GE(once, 1);
    }
    // Every construction registers again.
    const ExceptionLogService another(std::make_shared<FixedDeviceInfo>(), Users);
    Tests::LogCapture log;
    ExceptionLogService::ReportUnobservedTaskException(failure, false);
    EXPECT_EQ(log.CountContaining(QStringLiteral("boom-unobserved")), once + 1);
}

TEST(LogManagerTest, InMemoryEntriesInTheTargetsOrder)
{
    auto users = std::make_shared<SignedInUser>();
    LogManager manager(users);
    EXPECT_TRUE(manager.GetAllInMemoryLogEntries().empty());
    auto target = std::make_shared<Common::Debugging::Log::InMemoryLogTarget>();
    target->Log(Entry(Severity::Info, QStringLiteral("first")));
    target->Log(Entry(Severity::Info, QStringLiteral("second")));
    manager.SetInMemoryLogTarget(target);
    const auto entries = manager.GetAllInMemoryLogEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.front().Message, QStringLiteral("first"));
}

} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
