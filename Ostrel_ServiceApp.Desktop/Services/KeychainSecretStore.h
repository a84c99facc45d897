#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ISecretStore.h"

namespace Ostrel_ServiceApp::Desktop::Services {

//! The protected credential store of the desktop (the Secret Service on Linux) through QtKeychain,
//! entries under one service name. There is no plaintext fallback: without a store every
//! operation fails with SecretStoreException. Used from a thread with an event loop.
class KeychainSecretStore final : public Core::Shared::Services::ISecretStore
{
public:
    explicit KeychainSecretStore(QString serviceName);

    [[nodiscard]] const QString& ServiceName() const noexcept { return _serviceName; }

    [[nodiscard]] QCoro::Task<> WriteAsync(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<std::optional<QString>> ReadAsync(QString key) override;
    [[nodiscard]] QCoro::Task<> DeleteAsync(QString key) override;

private:
    QString _serviceName;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
