#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ISharedPreferencesStore.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

class ISecretStore;

//! The remembered login data as two entries of the protected credential store, "username" (the
//! e-mail address) and "password". There is no other place they could go: when the store fails,
//! the failure is logged (never the values), nothing stays stored, and reads give the empty text.
class SharedPreferencesStore final : public ISharedPreferencesStore
{
public:
    static constexpr const char* UsernameKey = "username";
    static constexpr const char* PasswordKey = "password";

    explicit SharedPreferencesStore(std::shared_ptr<ISecretStore> secretStore);

    [[nodiscard]] QCoro::Task<> SaveLoginData(QString email, QString password) override;
    [[nodiscard]] QCoro::Task<std::pair<QString, QString>> GetLoginData() override;
    [[nodiscard]] QCoro::Task<bool> LoginDataExistsInPreferences() override;
    //! A failure of the store is logged; whatever it could delete is gone.
    [[nodiscard]] QCoro::Task<> DeleteLoginData() override;

private:
    [[nodiscard]] static QCoro::Task<> DeleteBoth(std::shared_ptr<ISecretStore> store);
    [[nodiscard]] static QCoro::Task<std::optional<QString>> Read(std::shared_ptr<ISecretStore> store,
                                                                  QString key);

    std::shared_ptr<ISecretStore> _secretStore;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
