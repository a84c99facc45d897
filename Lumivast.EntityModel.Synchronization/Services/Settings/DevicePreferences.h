#pragma once

#include <QString>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

//! The device's key/value preferences: small values that outlive the process, kept in the
//! application's settings of the user (QSettings of the application's organisation and name).
//! Every call opens the store anew, so any thread may use it.
class DevicePreferences
{
public:
    DevicePreferences() = delete;

    [[nodiscard]] static bool ContainsKey(const QString& key);
    //! The stored text, or defaultValue when the key is absent.
    [[nodiscard]] static QString Get(const QString& key, const QString& defaultValue = QString());
    [[nodiscard]] static bool Get(const QString& key, bool defaultValue);
    static void Set(const QString& key, const QString& value);
    static void Set(const QString& key, bool value);
    static void Remove(const QString& key);
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
