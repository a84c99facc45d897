/*
 * Keeps the e-mail address and password as two separate store entries and handles them as a pair.
 * Saving writes one after the other and deletes both if either write fails. Reading turns a store
 * failure into a missing value, so callers of the public methods get an answer and not the store's
 * exception.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/SharedPreferencesStore.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ISecretStore.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"

namespace Ostrel_ServiceApp::Core::Shared::Services {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::System::ExceptionMessage;

SharedPreferencesStore::SharedPreferencesStore(std::shared_ptr<ISecretStore> secretStore)
    : _secretStore(std::move(secretStore))
{
    if (!_secretStore)
        throw Lumivast::Common::System::ArgumentNullException(QStringLiteral("secretStore"));
}

QCoro::Task<> SharedPreferencesStore::SaveLoginData(QString email, QString password)
{
    // A local owner keeps the store alive across the awaits, and the coroutine does not go back to
    // the member.
    const std::shared_ptr<ISecretStore> store = _secretStore;
    std::exception_ptr failure;
    try {
        co_await store->WriteAsync(QString::fromLatin1(UsernameKey), std::move(email));
        // If this write fails, the username is already stored. If the first one fails, this is not
        // tried, yet the clean-up below still removes a pair remembered earlier.
        co_await store->WriteAsync(QString::fromLatin1(PasswordKey), std::move(password));
        co_return;
    } catch (...) {
        // A handler may not contain co_await, so the exception is kept and the deletion runs after
        // the block.
        failure = std::current_exception();
    }
    Logger::Error(QStringLiteral("Could not remember the login data: %1").arg(ExceptionMessage(failure)));
    // Half of the pair is of no use; take back what was written.
    QCoro::Task<> deleting = DeleteBoth(store);
    co_await deleting;
}

QCoro::Task<> SharedPreferencesStore::DeleteBoth(std::shared_ptr<ISecretStore> store)
{
    // Each entry on its own: a failure to delete one must not keep the other.
    bool failed = false;
    for (const char* key : {UsernameKey, PasswordKey}) {
        try {
            QCoro::Task<> deleting = store->DeleteAsync(QString::fromLatin1(key));
            co_await deleting;
        } catch (...) {
            // Only the first failure is logged: when both deletions fail, there is one message,
            // naming the username entry.
            if (!failed)
                Logger::Error(QStringLiteral("Could not forget the remembered %1: %2")
                                  .arg(QString::fromLatin1(key), ExceptionMessage(std::current_exception())));
            failed = true;
        }
    }
}

QCoro::Task<> SharedPreferencesStore::DeleteLoginData()
{
    const std::shared_ptr<ISecretStore> store = _secretStore;
    QCoro::Task<> deleting = DeleteBoth(store);
    co_await deleting;
}

// Gives nullopt both for a failed read and for a store that answers with no value; only the
// failure leaves a log message.
QCoro::Task<std::optional<QString>> SharedPreferencesStore::Read(std::shared_ptr<ISecretStore> store,
                                                                 QString key)
{
    std::exception_ptr failure;
    try {
        co_return co_await store->ReadAsync(key);
    } catch (...) {
        failure = std::current_exception();
    }
    Logger::Error(QStringLiteral("Could not read the remembered %1: %2").arg(key, ExceptionMessage(failure)));
    co_return std::nullopt;
}

QCoro::Task<std::pair<QString, QString>> SharedPreferencesStore::GetLoginData()
{
    const std::shared_ptr<ISecretStore> store = _secretStore;
    const std::optional<QString> email = co_await Read(store, QString::fromLatin1(UsernameKey));
    const std::optional<QString> password = co_await Read(store, QString::fromLatin1(PasswordKey));
    // A missing entry and a stored empty text look the same here; LoginDataExistsInPreferences
    // tells them apart.
    co_return std::pair{email.value_or(QStringLiteral("")), password.value_or(QStringLiteral(""))};
}

QCoro::Task<bool> SharedPreferencesStore::LoginDataExistsInPreferences()
{
    const std::shared_ptr<ISecretStore> store = _secretStore;
    const std::optional<QString> email = co_await Read(store, QString::fromLatin1(UsernameKey));
    const std::optional<QString> password = co_await Read(store, QString::fromLatin1(PasswordKey));
    // Both must be present: a username without a password gives false. An entry holding an empty
    // text counts as present.
    co_return email.has_value() && password.has_value();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Services
