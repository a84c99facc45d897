/*
 * Checks that secrets are kept in the desktop's Secret Service and nowhere else. Two tests need
 * that service on the session bus and are skipped without it; they write, replace, read and delete
 * entries, directly and through SharedPreferencesStore. The refusal is tested by two cooperating
 * tests: one starts this same executable again with an unreachable bus and a temporary home, and
 * the other does its work only inside that child. The parent then searches the child's output and
 * files for the secret.
 */
#include "Ostrel_ServiceApp.Desktop/Services/KeychainSecretStore.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/SecretStoreException.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SharedPreferencesStore.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

using Ostrel_ServiceApp::Core::Shared::Services::SecretStoreException;
using Ostrel_ServiceApp::Core::Shared::Services::SharedPreferencesStore;
using Ostrel_ServiceApp::Desktop::Services::KeychainSecretStore;
using Lumivast::Testing::WaitFor;

namespace {

// Set by the parent test for its child process. Only its presence is checked, not its value.
constexpr const char* ChildVariable = "OSTREL_KEYCHAIN_REFUSAL_CHILD";
// Searched for in the log, in the child's output and in the files it leaves, so it must not turn
// up there for another reason, such as being printed in a failure message.
const QString Secret = QStringLiteral("s3cr3t-Passw0rd!");

// Inside the session of scripts/with-secret-service.sh the keyring daemon may still be putting its
// name on the bus when the test starts, so it is given a few seconds there.
bool SecretServiceAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a connection, bus.interface() is null, so this has to be settled before the loop
    // uses it.
    if (!bus.isConnected())
        return false;
    // With a deadline of 0 the do-while loop still asks once and then gives up. In the prepared
    // session it asks about every 50 ms for up to 5 seconds.
    const QDeadlineTimer deadline(qEnvironmentVariableIsSet("LUMIVAST_IN_SECRET_SESSION") ? 5000 : 0);
    do {
        if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

// A service name of its own per run, so runs never see each other's entries.
QString FreshServiceName()
{
    return QStringLiteral("Ostrel_ServiceApp.Tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

TEST(KeychainSecretStoreTest, SecretsRoundTripThroughTheSecretService)
{
    if (!SecretServiceAvailable())
        GTEST_SKIP() << "no Secret Service on the session bus (scripts/with-secret-service.sh starts one)";
    KeychainSecretStore store(FreshServiceName());
    EXPECT_FALSE(WaitFor(store.ReadAsync(QStringLiteral("password"))).has_value());

    WaitFor(store.WriteAsync(QStringLiteral("password"), QStringLiteral("first")));
    // Writing under an existing key replaces the value; the read below must not see "first".
    WaitFor(store.WriteAsync(QStringLiteral("password"), Secret));
    EXPECT_EQ(WaitFor(store.ReadAsync(QStringLiteral("password"))), Secret);

    WaitFor(store.DeleteAsync(QStringLiteral("password")));
    EXPECT_FALSE(WaitFor(store.ReadAsync(QStringLiteral("password"))).has_value());
    // Deleting a key that is already gone is not an error: WaitFor would rethrow one and fail the
    // test.
    WaitFor(store.DeleteAsync(QStringLiteral("password")));
}

TEST(KeychainSecretStoreTest, TheRememberedLoginLivesInTheSecretService)
{
    if (!SecretServiceAvailable())
        GTEST_SKIP() << "no Secret Service on the session bus (scripts/with-secret-service.sh starts one)";
    const auto secrets = std::make_shared<KeychainSecretStore>(FreshServiceName());
    SharedPreferencesStore preferences(secrets);
    EXPECT_FALSE(WaitFor(preferences.LoginDataExistsInPreferences()));
    WaitFor(preferences.SaveLoginData(QStringLiteral("tech@ostrel.invalid"), Secret));
    EXPECT_TRUE(WaitFor(preferences.LoginDataExistsInPreferences()));
    EXPECT_EQ(WaitFor(preferences.GetLoginData()), std::pair(QStringLiteral("tech@ostrel.invalid"), Secret));
    // A second instance over the same store, as after a restart.
    SharedPreferencesStore restarted(std::make_shared<KeychainSecretStore>(secrets->ServiceName()));
    EXPECT_EQ(WaitFor(restarted.GetLoginData()).second, Secret);
    // The keyring outlives this test, so its entries are taken out by key, through the store that
    // shares their service name.
    WaitFor(secrets->DeleteAsync(QStringLiteral("username")));
    WaitFor(secrets->DeleteAsync(QStringLiteral("password")));
}

// Runs the refusal in a child process whose session bus does not exist, with a home of its own,
// so the test sees every file a fallback could have written.
TEST(KeychainSecretStoreTest, WithoutASecretServiceNothingIsStoredAnywhere)
{
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Starts from the real environment so the child still finds its libraries and plugins, then
    // replaces what could lead it to the user's bus or home.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    // Points at a socket that is never created. Just removing the variable could let D-Bus find
    // the user's session bus by other means.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));

    QProcess child;
    child.setProcessEnvironment(environment);
    // Merging the channels lets the search for the secret below cover standard error as well.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeychainSecretStoreTest.RefusalInAChildProcess")});
    // False when the child can't be started or is still running after two minutes.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not enough: a skipped test, or a filter that matches nothing after a rename,
    // would also end with 0. This line appears only if the one test really ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(output.contains(Secret.toUtf8()));

    // Hidden is needed because the configuration and data folders set above, .config and .local,
    // are dot folders.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(Secret.toUtf8())) << file.fileName().toStdString();
    }
}

TEST(KeychainSecretStoreTest, RefusalInAChildProcess)
{
    // In an ordinary run of the whole suite this test is skipped, since a working Secret Service
    // would accept the write.
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "runs only as the child of WithoutASecretServiceNothingIsStoredAnywhere";
    const Lumivast::Testing::LogCapture log;
    const auto secrets = std::make_shared<KeychainSecretStore>(FreshServiceName());
    EXPECT_THROW(WaitFor(secrets->WriteAsync(QStringLiteral("password"), Secret)), SecretStoreException);
    EXPECT_THROW((void)WaitFor(secrets->ReadAsync(QStringLiteral("password"))), SecretStoreException);

    SharedPreferencesStore preferences(secrets);
    // Unlike the store, the preferences don't pass the failure on: saving completes, and the
    // refusal shows only in the log.
    WaitFor(preferences.SaveLoginData(QStringLiteral("tech@ostrel.invalid"), Secret));
    EXPECT_FALSE(WaitFor(preferences.LoginDataExistsInPreferences()));
    EXPECT_EQ(WaitFor(preferences.GetLoginData()).second, QStringLiteral(""));
    const auto entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    // The first entry is already the one from SaveLoginData, so the two refused calls on the store
    // itself logged nothing.
    EXPECT_TRUE(entries[0].Message.startsWith(QStringLiteral("Could not remember the login data: ")))
        << entries[0].Message.toStdString();
    for (const auto& entry : entries)
        EXPECT_FALSE(entry.Message.contains(Secret));
}
