#pragma once

#include "Ostrel_ServiceApp.Desktop/Services/LocalFolders.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/IFileService.h"

#include <memory>

class QSettings;

namespace Ostrel_ServiceApp::Core::Shared::Services {
class ILauncher;
}

namespace Ostrel_ServiceApp::Desktop::Services {

//! Export to the user's Downloads folder, into a folder named by today's local date
//! ("yyyy-MM-dd"); the folder last created is remembered in the settings under "folderToken".
//! No screen uses it.
class FileService : public Core::Shared::Services::IFileService
{
public:
    static constexpr const char* FolderTokenKey = "folderToken";

    //! `downloads` none: QStandardPaths::DownloadLocation; `settings` none: the default QSettings.
    FileService(LocalFolders folders, std::shared_ptr<Core::Shared::Services::ILauncher> launcher,
                std::shared_ptr<QSettings> settings = nullptr, QString downloads = QString());
    ~FileService() override;

    [[nodiscard]] QCoro::Task<QString> SaveLocal(QByteArray stream, QString filename, QString ending,
                                                 bool openFolder) override;
    [[nodiscard]] QCoro::Task<> OpenPdfFolder(QString path) override;

    //! Creates today's folder and remembers it; when it cannot be created (it exists already
    //! after the first export of the day) logs the failure and takes the remembered folder, else
    //! the local data folder.
    [[nodiscard]] QString GetStorageFolder();

private:
    const LocalFolders _folders;
    const std::shared_ptr<Core::Shared::Services::ILauncher> _launcher;
    const std::shared_ptr<QSettings> _settings;
    const QString _downloads;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
