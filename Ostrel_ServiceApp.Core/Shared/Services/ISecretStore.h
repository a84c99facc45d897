#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The platform's protected credential store: named secrets of the application. Every failure of
//! the store (none available, locked, refused) is SecretStoreException; a secret that does not
//! exist is not a failure.
class ISecretStore
{
public:
    virtual ~ISecretStore() = default;

    //! Writes the secret, replacing an earlier value.
    [[nodiscard]] virtual QCoro::Task<> WriteAsync(QString key, QString value) = 0;
    //! The secret, or none when the store holds no entry of that key.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> ReadAsync(QString key) = 0;
    //! Removes the entry; one that does not exist is no failure.
    [[nodiscard]] virtual QCoro::Task<> DeleteAsync(QString key) = 0;

protected:
    ISecretStore() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
