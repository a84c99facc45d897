/*
 * Tests how SharedPreferencesStore keeps a remembered login as two entries, "username" and
 * "password", of a secret store that is held in memory here. Each test builds its own pair of
 * stores, drives the asynchronous methods through WaitFor and checks both what the store returns
 * and what is left in the fake's Entries. FailWritesOf, FailDeletesOf and Unavailable switch on
 * the failures, and a LogCapture shows what was reported about them.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/SharedPreferencesStore.h"

#include "tests/Ostrel_ServiceApp.Core/support/MemorySecretStore.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Testing::MemorySecretStore;

TEST(SharedPreferencesStoreTest, NothingSavedReadsAsTwoEmptyTexts)
{
    const auto secrets = std::make_shared<MemorySecretStore>();
    SharedPreferencesStore store(secrets);
    const auto [email, password] = WaitFor(store.GetLoginData());
    EXPECT_TRUE(email.isEmpty());
    // isEmpty is true for a null QString as well, so this check is what requires a real empty
    // text.
    EXPECT_FALSE(email.isNull());
    EXPECT_TRUE(password.isEmpty());
    EXPECT_FALSE(WaitFor(store.LoginDataExistsInPreferences()));

    // With only the address present the login does not count as existing, yet GetLoginData still
    // hands the address back.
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
    // Only the password write is refused, so empty Entries afterwards mean that no username stays
    // behind without its password.
    secrets->FailWritesOf = QStringLiteral("password");
    SharedPreferencesStore store(secrets);
    WaitFor(store.SaveLoginData(QStringLiteral("tech@b.de"), QStringLiteral("geheim")));
    EXPECT_TRUE(secrets->Entries.isEmpty());

    // From here reads fail too, and the caller must get empty texts and false rather than an
    // exception. The failed save came earlier, so its message is still entries[0].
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
    // Deleting when nothing is stored must pass without a log entry.
    WaitFor(store.DeleteLoginData());
    EXPECT_TRUE(log.Entries().empty());

    WaitFor(store.SaveLoginData(QStringLiteral("tech@b.de"), QStringLiteral("geheim")));
    WaitFor(store.DeleteLoginData());
    EXPECT_TRUE(secrets->Entries.isEmpty());
    EXPECT_FALSE(WaitFor(store.LoginDataExistsInPreferences()));

    // The e-mail address stays when the store refuses to delete it, but the password goes.
    WaitFor(store.SaveLoginData(QStringLiteral("tech@b.de"), QStringLiteral("geheim")));
    // A refused delete of the username must not keep the password from being deleted.
    secrets->FailDeletesOf = QStringLiteral("username");
    WaitFor(store.DeleteLoginData());
    EXPECT_FALSE(secrets->Entries.contains(QStringLiteral("password")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Could not forget the remembered username: No keyring")));
    for (const auto& entry : log.Entries())
        EXPECT_FALSE(entry.Message.contains(QStringLiteral("geheim")));
}
