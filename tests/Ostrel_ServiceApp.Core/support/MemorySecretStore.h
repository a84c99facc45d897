/*
 * Keeps secrets in a hash that tests can fill and read directly, behind the same asynchronous
 * calls as the interface. Failures are thrown inside the coroutines, so the caller meets them when
 * it awaits the task.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ISecretStore.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/SecretStoreException.h"

#include <QHash>
#include <QString>

namespace Ostrel_ServiceApp::Testing {

//! The credential store in memory; `FailWritesOf` / `FailDeletesOf` make the write or delete of
//! that key fail, `Unavailable` every operation.
class MemorySecretStore : public Core::Shared::Services::ISecretStore
{
public:
    QHash<QString, QString> Entries;
    QString FailWritesOf;
    QString FailDeletesOf;
    bool Unavailable = false;

    QCoro::Task<> WriteAsync(QString key, QString value) override
    {
        // Checked before the insert, so a failed write leaves the previous value of the key in
        // place.
        if (Unavailable || key == FailWritesOf)
            throw Core::Shared::Services::SecretStoreException(QStringLiteral("No keyring"));
        Entries.insert(key, value);
        co_return;
    }
    QCoro::Task<std::optional<QString>> ReadAsync(QString key) override
    {
        if (Unavailable)
            throw Core::Shared::Services::SecretStoreException(QStringLiteral("No keyring"));
        // A missing key gives `nullopt`, whereas a stored empty string comes back as a value.
        const auto found = Entries.constFind(key);
        co_return found == Entries.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    QCoro::Task<> DeleteAsync(QString key) override
    {
        if (Unavailable || key == FailDeletesOf)
            throw Core::Shared::Services::SecretStoreException(QStringLiteral("No keyring"));
        // Removing a key that is not there does nothing, so such a delete succeeds.
        Entries.remove(key);
        co_return;
    }
};

} // namespace Ostrel_ServiceApp::Testing
