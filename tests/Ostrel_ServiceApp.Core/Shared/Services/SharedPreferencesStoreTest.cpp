#include "Ostrel_ServiceApp.Core/Shared/Services/SharedPreferencesStore.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ISecretStore.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SecretStoreException.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services;
using Lumivast::Testing::WaitFor;

namespace {

// The credential store in memory; `failWritesOf` makes the write of that key fail, `unavailable`
// every operation.
class MemorySecretStore : public ISecretStore
{
public:
    QHash<QString, QString> Entries;
    QString FailWritesOf;
    QString FailDeletesOf;
    bool Unavailable = false;

    QCoro::Task<> WriteAsync(QString key, QString value) override
    {
        if (Unavailable || key == FailWritesOf)
            throw SecretStoreException(QStringLiteral("No keyring"));
        Entries.insert(key, value);
        co_return;
    }
    QCoro::Task<std::optional<QString>> ReadAsync(QString key) override
    {
        if (Unavailable)
            throw SecretStoreException(QStringLiteral("No keyring"));
        const auto found = Entries.constFind(key);
        co_return found == Entries.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    QCoro::Task<> DeleteAsync(QString key) override
    {
        if (Unavailable || key == FailDeletesOf)
            throw SecretStoreException(QStringLiteral("No keyring"));
        Entries.remove(key);
        co_return;
    }
};

} // namespace

TEST(SharedPreferencesStoreTest, NothingSavedReadsAsTwoEmptyTexts)
{
    const auto secrets = std::make_shared<MemorySecretStore>();
    SharedPreferencesStore store(secrets);
    const auto [email, password] = WaitFor(store.GetLoginData());
    EXPECT_TRUE(email.isEmpty());
    EXPECT_FALSE(email.isNull());
    EXPECT_TRUE(password.isEmpty());
    EXPECT_FALSE(WaitFor(store.LoginDataExistsInPreferences()));

    secrets->Entries.insert(QStringLiteral("username"), QStringLiteral("a@b.de"));
    EXPECT_FALSE(WaitFor(store.LoginDataExistsInPreferences()));
    EXPECT_EQ(WaitFor(store.GetLoginData()).first, QStringLiteral("a@b.de"));
}

TEST(SharedPreferencesStoreTest, SavesBothEntriesReplacingEarlierValues)
{
    const auto secrets = std::make_shared<MemorySecretStore>();
    SharedPreferencesStore store(secrets);
    WaitFor(store.SaveLoginData(QStringLiteral("first@b.de"), QStringLiteral("one")));
    WaitFor(store.SaveLoginData(QStringLiteral("tech@b.de"), QStringLiteral("geheim")));
    EXPECT_EQ(secrets->Entries.value(QStringLiteral("username")), QStringLiteral("tech@b.de"));
    EXPECT_EQ(secrets->Entries.value(QStringLiteral("password")), QStringLiteral("geheim"));
    EXPECT_EQ(WaitFor(store.GetLoginData()), std::pair(QStringLiteral("tech@b.de"), QStringLiteral("geheim")));
    EXPECT_TRUE(WaitFor(store.LoginDataExistsInPreferences()));
}

TEST(SharedPreferencesStoreTest, AFailingStoreIsLoggedWithoutTheSecretAndKeepsNothing)
{
    const Lumivast::Testing::LogCapture log;
    const auto secrets = std::make_shared<MemorySecretStore>();
    secrets->FailWritesOf = QStringLiteral("password");
    SharedPreferencesStore store(secrets);
    WaitFor(store.SaveLoginData(QStringLiteral("tech@b.de"), QStringLiteral("geheim")));
    EXPECT_TRUE(secrets->Entries.isEmpty());

    secrets->Unavailable = true;
    EXPECT_EQ(WaitFor(store.GetLoginData()), std::pair(QStringLiteral(""), QStringLiteral("")));
    EXPECT_FALSE(WaitFor(store.LoginDataExistsInPreferences()));

    const auto entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].Message, QStringLiteral("Could not remember the login data: No keyring"));
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.Severity, Lumivast::Common::Debugging::Severity::Error);
        EXPECT_FALSE(entry.Message.contains(QStringLiteral("geheim")));
    }
}

TEST(SharedPreferencesStoreTest, DeletingForgetsBothEntriesEvenWhenOneCannotBeDeleted)
{
    const Lumivast::Testing::LogCapture log;
    const auto secrets = std::make_shared<MemorySecretStore>();
    SharedPreferencesStore store(secrets);
    WaitFor(store.DeleteLoginData());
    EXPECT_TRUE(log.Entries().empty());

    WaitFor(store.SaveLoginData(QStringLiteral("tech@b.de"), QStringLiteral("geheim")));
    WaitFor(store.DeleteLoginData());
    EXPECT_TRUE(secrets->Entries.isEmpty());
    EXPECT_FALSE(WaitFor(store.LoginDataExistsInPreferences()));

    // The e-mail address stays when the store refuses to delete it, but the password goes.
    WaitFor(store.SaveLoginData(QStringLiteral("tech@b.de"), QStringLiteral("geheim")));
    secrets->FailDeletesOf = QStringLiteral("username");
    WaitFor(store.DeleteLoginData());
    EXPECT_FALSE(secrets->Entries.contains(QStringLiteral("password")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Could not forget the remembered username: No keyring")));
    for (const auto& entry : log.Entries())
        EXPECT_FALSE(entry.Message.contains(QStringLiteral("geheim")));
}
