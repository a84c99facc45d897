#pragma once

#include "Ostrel_ServiceApp.Desktop/Services/LocalFolders.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelPdfPathService.h"

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class ICrashReporter;
class ILauncher;
}

namespace Ostrel_ServiceApp::Desktop::Services {

//! The PDF reports: the folder "PDF" of the local data folder, one sub-folder per mould named by
//! its id (lower case, hyphenated). File work runs on the thread pool.
class DesktopPdfPathService : public Core::Shared::Services::IOstrelPdfPathService
{
public:
    DesktopPdfPathService(LocalFolders folders, std::shared_ptr<Core::Shared::Services::ILauncher> launcher,
                          std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter);

    //! Newest first by creation time (the change time where the file system keeps none), files
    //! of equal time by name.
    [[nodiscard]] QCoro::Task<QList<Core::Shared::Services::PdfFileEntry>>
    GetFilePathsForMouldId(QUuid mouldId) override;
    //! Opens only files that lie inside the PDF folder; anything else (a missing file, a path
    //! outside) is reported to the crash reporter, and so is a launcher that refuses
    //! ("Can't launch File for Path {path}!") and answered with false. Never fails.
    [[nodiscard]] QCoro::Task<bool> LaunchFile(QString fullPath) override;
    //! Fails with ArgumentException for a name that is not a single path component.
    [[nodiscard]] QCoro::Task<> SavePDF(QByteArray stream, QString fileName, QUuid mouldId) override;

    //! The PDF folder, created when missing.
    [[nodiscard]] QCoro::Task<QString> CreateOrGetPDFFolder();
    //! The mould's sub-folder of `folder`, created when missing.
    [[nodiscard]] QCoro::Task<QString> CreateOrGetMouldFolder(QString folder, QUuid mouldId);

    //! The folder name of a mould: its id, lower case and hyphenated, 36 characters.
    [[nodiscard]] static QString MouldFolderName(const QUuid& mouldId);

private:
    const LocalFolders _folders;
    const std::shared_ptr<Core::Shared::Services::ILauncher> _launcher;
    const std::shared_ptr<Core::Shared::Services::ICrashReporter> _crashReporter;
};

} // namespace Ostrel_ServiceApp::Desktop::Services
