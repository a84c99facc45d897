#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/ActiveUser.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::User {

//! Keeps the tokens of the device's users out of the database: they live in the platform's
//! protected credential store (the Secret Service on Linux, the Credential Manager on Windows)
//! under the user's id, and the token columns of ActiveUser hold only a reference to that entry.
//! A row whose entry is missing, unreadable or belongs to another write counts as a row without
//! tokens. There is no fallback to storing them in the clear: when the store cannot be reached,
//! sealing fails.
//!
//! Seal a row right before it is written, open it right after it was read. Call from coroutines
//! on a thread with an event loop (the store answers through it).
class ActiveUserTokenProtection
{
public:
    //! The store's service name under which the engine files its entries.
    static inline const QString DefaultServiceName = QStringLiteral("Lumivast.EntityModel.Synchronization.ActiveUser");

    explicit ActiveUserTokenProtection(QString serviceName = DefaultServiceName);

    //! Files Token and RefreshToken of the row under its UserId and sets the protected members to
    //! a new reference (null where the token is null). A row without tokens removes the entry.
    //! Fails with InvalidOperationException when the store refuses the write.
    [[nodiscard]] QCoro::Task<> SealAsync(std::shared_ptr<Models::Database::User::ActiveUser> row) const;
    //! Sets Token and RefreshToken from the store when the row's reference matches the entry;
    //! otherwise both become null. Never fails.
    [[nodiscard]] QCoro::Task<> OpenAsync(std::shared_ptr<Models::Database::User::ActiveUser> row) const;
    //! Removes the user's entry; a missing entry is no error.
    [[nodiscard]] QCoro::Task<> ForgetAsync(QUuid userId) const;

    [[nodiscard]] const QString& ServiceName() const noexcept { return _serviceName; }

private:
    QString _serviceName;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::User
