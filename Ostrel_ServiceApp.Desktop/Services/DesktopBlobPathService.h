#pragma once

#include "Ostrel_ServiceApp.Desktop/Services/LocalFolders.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelBlobPathService.h"

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobPathService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class ICrashReporter;
}

namespace Ostrel_ServiceApp::Desktop::Services {

//! The blob folder "blobs" of the local data folder and file access for the blob services. Reads
//! and deletes never fail: their failures go to the crash reporter. File work runs on the thread
//! pool; the tasks resume on the caller's thread.
class DesktopBlobPathService : public Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobPathService,
                               public Core::Shared::Services::IOstrelBlobPathService
{
public:
    DesktopBlobPathService(LocalFolders folders,
                           std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter);

    //! Writes the bytes as `fileName` in the folder at `folderPath`, replacing a file of that
    //! name. Fails with ArgumentException for a name that is not a single path component, and
    //! with IOException when the folder is missing or the file cannot be written.
    [[nodiscard]] QCoro::Task<> Save(QString folderPath, QString fileName, QByteArray stream) override;
    //! The full path of the blob folder, created when missing.
    [[nodiscard]] QCoro::Task<QString> GetPath() override;
    //! The full path of the folder of that name in the local data folder, created when missing.
    [[nodiscard]] QCoro::Task<QString> CreateOrOpenPath(QString folderName);

    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> ReadFile(QString filepath) override;
    [[nodiscard]] QCoro::Task<> Delete(QString folderPath, QString fileName) override;

private:
    const LocalFolders _folders;
    const std::shared_ptr<Core::Shared::Services::ICrashReporter> _crashReporter;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
