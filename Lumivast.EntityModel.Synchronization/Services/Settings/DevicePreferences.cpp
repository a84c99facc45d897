/*
 * Reads and writes single values through a QSettings object that lives for one call, so the
 * organisation and application names have to be set before the first use. Writers sync before
 * returning and do not wait for Qt to flush later.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/DevicePreferences.h"

#include <QSettings>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

bool DevicePreferences::ContainsKey(const QString& key)
{
    return QSettings().contains(key);
}

QString DevicePreferences::Get(const QString& key, const QString& defaultValue)
{
    const QVariant value = QSettings().value(key);
    return value.isValid() ? value.toString() : defaultValue;
}

bool DevicePreferences::Get(const QString& key, bool defaultValue)
{
    // An absent key gives an invalid QVariant, so a stored false is returned even when
    // defaultValue is true.
    const QVariant value = QSettings().value(key);
    return value.isValid() ? value.toBool() : defaultValue;
}

void DevicePreferences::Set(const QString& key, const QString& value)
{
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
}

void DevicePreferences::Set(const QString& key, bool value)
{
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
}

void DevicePreferences::Remove(const QString& key)
{
    QSettings settings;
    settings.remove(key);
    settings.sync();
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
