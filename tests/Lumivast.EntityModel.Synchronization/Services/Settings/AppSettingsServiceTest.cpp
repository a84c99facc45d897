#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingsService.h"

#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/AppSettingsExtenstions.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/DatabaseService.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingsKeys.h"
#include "Lumivast.EntityModel.Synchronization/Services/Settings/BoolAppSettingKey.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/ActiveUserTokenProtection.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserServiceExtension.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/UserService.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/Database/DatabaseTestSupport.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

using Lumivast::Testing::WaitFor;
using Models::Database::User::AppSettings;

namespace {

// The registry of the database tests, with or without the settings rows.
class Definitions final : public Tests::TestEntityDefinition
{
public:
    explicit Definitions(bool withSettings) : _withSettings(withSettings) {}

    [[nodiscard]] std::vector<Common::Sqlite::Database::RecordType> EntityTypes() const override
    {
        auto types = TestEntityDefinition::EntityTypes();
        if (_withSettings)
            types.push_back(Common::Sqlite::Database::RecordType::Of<AppSettings>());
        return types;
    }
    [[nodiscard]] std::shared_ptr<EntityModel::Implementations::EntityManager>
    CreateEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection) const override
    {
        auto manager = TestEntityDefinition::CreateEntityManager(connection);
        if (_withSettings)
            manager->AddRepository(std::make_shared<EntityModel::SQLite::SqliteEntityRepository<AppSettings>>(connection));
        return manager;
    }

private:
    bool _withSettings;
};

class PlainUserService final : public User::UserService
{
public:
    PlainUserService(std::shared_ptr<Database::IDatabaseService> databases,
                     std::shared_ptr<const User::ActiveUserTokenProtection> protection)
        : UserService(std::move(databases), std::move(protection))
    {
    }

protected:
    void PublishAuthenticationChangedEvent(const Models::Login::AuthenticationPtr&) override {}
};

} // namespace

class AppSettingsServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "No session bus: run the tests through scripts/test.sh, which starts the Secret Service";
    }
    void TearDown() override
    {
        if (Users)
            WaitFor(Protection->ForgetAsync(UserId));
    }

    //! A signed-in user whose database keeps settings (or not).
    void SignIn(bool withSettings = true)
    {
        auto definitions = std::make_shared<Definitions>(withSettings);
        auto databases = std::make_shared<Database::DatabaseService>(
            std::make_shared<Tests::FolderPathService>(Folder.path()),
            Implementations::SimpleStatusConstraints::DefaultCollection(), definitions,
            std::make_shared<Database::AppSchemaManager>(definitions));
        Users = std::make_shared<PlainUserService>(databases, Protection);
        auto user = std::make_shared<Models::Database::User::User>();
        user->Id = UserId;
        auto auth = std::make_shared<Models::Login::Authentication>();
        auth->SpecificUser = user;
        auth->AccessToken = "a";
        auth->RefreshToken = "r";
        WaitFor(Users->SetCurrentUser(auth));
        Service = std::make_shared<AppSettingsService>(Users);
    }

    //! A setting row as a download stores it.
    void Store(const QString& key, const QString& value, const QString& type)
    {
        auto row = std::make_shared<AppSettings>();
        row->Id = QUuid::createUuid();
        row->Version = 1;
        row->SyncStatus = QStringLiteral("ok");
        row->Key = key;
        row->Value = value;
        row->AppSettingsType = type;
        const auto connection = WaitFor(User::IUserServiceExtension::GetUserConnection(*Users));
        (void)WaitFor(connection->Connection()->InsertAsync(row));
    }

    QTemporaryDir Folder;
    const QUuid UserId = QUuid::createUuid();
    std::shared_ptr<const User::ActiveUserTokenProtection> Protection = std::make_shared<const User::ActiveUserTokenProtection>(
        QStringLiteral("Lumivast.Tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    std::shared_ptr<PlainUserService> Users;
    std::shared_ptr<AppSettingsService> Service;
    const std::shared_ptr<const IntAppSettingKey> Interval = AppSettingsKeys::Synchronisation::PeriodicSyncIntervalInMinutes();
};

TEST_F(AppSettingsServiceTest, TheStoredValueCountsOnlyWithTheKeysType)
{
    SignIn();
    EXPECT_EQ(WaitFor(Service->Get(Interval)).GetValue<qint32>(), 30);

    Store(Interval->Key(), "15", "Integer");
    EXPECT_EQ(WaitFor(Service->Get(Interval)).GetValue<qint32>(), 15);

    WaitFor(WaitFor(User::IUserServiceExtension::GetUserConnection(*Users))->Connection()->ExecuteAsync(
        QStringLiteral("update \"AppSettings\" set \"AppSettingsType\" = 'double'")));
    Lumivast::Testing::LogCapture log;
    EXPECT_EQ(WaitFor(Service->Get(Interval)).GetValue<qint32>(), 30);
    const auto entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().Message,
              "Tried to load AppSettings(Key=SynchronisationPeriodicSyncIntervalInMinutes, AppSettingsType=double, "
              "Value=15) for IntAppSettingKey(Key=SynchronisationPeriodicSyncIntervalInMinutes, Type=Int32, "
              "DefaultValue=30) but the types did not match! Implied Type of settings was Double.");
    EXPECT_EQ(entries.back().Severity, Common::Debugging::Severity::Warning);
}

TEST_F(AppSettingsServiceTest, AnUnreadableTextFails)
{
    SignIn();
    Store(Interval->Key(), "fifteen", "integer");
    EXPECT_THROW((void)WaitFor(Service->Get(Interval)), Common::System::FormatException);
}

TEST_F(AppSettingsServiceTest, SeveralKeysAnswerInTheirOrder)
{
    SignIn();
    const auto flag = AppSettingKey::Create("Flag", false);
    const auto other = AppSettingKey::Create("Other", 7);
    Store("Flag", "TRUE", "bool");
    const auto values = WaitFor(Service->GetSettingsForKeys({Interval, flag, other}));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].GetValue<qint32>(), 30);
    EXPECT_EQ(values[1].GetValue<bool>(), true);
    EXPECT_EQ(values[2].GetValue<qint32>(), 7);
    EXPECT_EQ(values[1].Key(), flag);
}

// A user database that keeps no settings table gives the defaults.
TEST_F(AppSettingsServiceTest, WithoutASettingsTableEveryKeyHasItsDefault)
{
    SignIn(false);
    EXPECT_EQ(WaitFor(Service->Get(Interval)).GetValue<qint32>(), 30);
    EXPECT_EQ(WaitFor(Service->GetSettingsForKeys({Interval})).at(0).GetValue<qint32>(), 30);
}

TEST_F(AppSettingsServiceTest, WithoutAUserTheSettingsCannotBeRead)
{
    SignIn();
    WaitFor(Users->RemoveCurrentActiveUser());
    EXPECT_THROW((void)WaitFor(Service->Get(Interval)), Exceptions::NoSignedInUserException);
    EXPECT_THROW(AppSettingsService(nullptr), Common::System::ArgumentNullException);
}

TEST(AppSettingsExtenstionsTest, TheTypeTextImpliesTheValueType)
{
    struct Case
    {
        QString Text;
        const std::type_info& Type;
    };
    const Case cases[] = {{"bool", typeid(bool)},       {"BOOL", typeid(bool)},    {"double", typeid(double)},
                          {"Integer", typeid(qint32)}, {"int", typeid(QString)}, {QString(), typeid(QString)}};
    for (const Case& c : cases) {
        AppSettings row;
        row.AppSettingsType = c.Text;
        EXPECT_EQ(Models::Database::User::AppSettingsExtenstions::GetSettingsType(row), c.Type) << c.Text.toStdString();
    }
    AppSettings row;
    row.Key = "k";
    row.Value = "v";
    row.AppSettingsType = "string";
    EXPECT_EQ(row.ToString(), "AppSettings(Key=k, AppSettingsType=string, Value=v)");
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
