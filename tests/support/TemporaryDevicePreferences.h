#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <stdexcept>

namespace Lumivast::Testing {

//! Points the device preferences (the user's QSettings) at a fresh temporary folder for the life
//! of the object, so a test neither reads nor changes the preferences of the account it runs in.
//! A second object on the same folder stands for a restart of the application.
class TemporaryDevicePreferences
{
public:
    TemporaryDevicePreferences()
    {
        if (!_folder.isValid())
            throw std::runtime_error("no temporary folder");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _folder.path());
    }
    ~TemporaryDevicePreferences()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _folder.path() + "-gone");
    }
    TemporaryDevicePreferences(const TemporaryDevicePreferences&) = delete;
    TemporaryDevicePreferences& operator=(const TemporaryDevicePreferences&) = delete;

private:
    QTemporaryDir _folder;
};

} // namespace Lumivast::Testing
