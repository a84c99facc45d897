#pragma once

#include <QString>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The system launcher: opens a file with its default application or a folder in the file
//! browser. Never runs a shell.
class ILauncher
{
public:
    virtual ~ILauncher() = default;
    //! False when the system refused to open it.
    [[nodiscard]] virtual bool OpenFile(const QString& fullPath) = 0;
    [[nodiscard]] virtual bool OpenFolder(const QString& folderPath) = 0;

protected:
    ILauncher() = default;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
