#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ILauncher.h"

#include <QStringList>

namespace Ostrel_ServiceApp::Testing {

//! Records what it was asked to open; `Accepts` is its answer.
class RecordingLauncher : public Core::Shared::Services::ILauncher
{
public:
    bool Accepts = true;
    QStringList OpenedFiles;
    QStringList OpenedFolders;

    bool OpenFile(const QString& fullPath) override
    {
        OpenedFiles << fullPath;
        return Accepts;
    }
    bool OpenFolder(const QString& folderPath) override
    {
        OpenedFolders << folderPath;
        return Accepts;
    }
};

} // namespace Ostrel_ServiceApp::Testing
