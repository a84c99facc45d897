#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <utility>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The login data the user chose to remember.
class ISharedPreferencesStore
{
public:
    virtual ~ISharedPreferencesStore() = default;

    //! Writes e-mail and password, replacing earlier values.
    [[nodiscard]] virtual QCoro::Task<> SaveLoginData(QString email, QString password) = 0;
    //! (e-mail, password); a missing entry reads as the empty text.
    [[nodiscard]] virtual QCoro::Task<std::pair<QString, QString>> GetLoginData() = 0;
    //! True when both entries exist.
    [[nodiscard]] virtual QCoro::Task<bool> LoginDataExistsInPreferences() = 0;
    //! Forgets both entries (nothing remembered is no failure).
    [[nodiscard]] virtual QCoro::Task<> DeleteLoginData() = 0;

protected:
    ISharedPreferencesStore() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
