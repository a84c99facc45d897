/*
 * Keeps PDF reports in one folder per mould and opens them through the launcher. Saving and
 * listing take the same path: the PDF folder is created or found first, then the mould's folder
 * inside it, then the file work runs in the background. Launching takes a full path instead, such
 * as one from a listing, and checks that it lies in the PDF folder. Failures of saving and listing
 * reach the caller; those of launching are reported and become false.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopPdfPathService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ILauncher.h"

#include "Lumivast.Common/IO/Path.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Ostrel_ServiceApp::Desktop::Services {

using Core::Shared::Services::PdfFileEntry;
using Lumivast::Common::IO::Path;
using Lumivast::Common::Util::detail::RunInBackground;

namespace {

// The creation time where the file system keeps one, else the time of the last status change.
QDateTime CreationTime(const QFileInfo& file)
{
    const QDateTime birth = file.birthTime();
    if (birth.isValid())
        return birth;
    // The modification time is the last resort, used when the file system gives neither of the
    // other two.
    const QDateTime changed = file.metadataChangeTime();
    return changed.isValid() ? changed : file.lastModified();
}

// Compares text only, so both paths must already be canonical. The added slash keeps "/data/PDF"
// from matching "/data/PDFold/a.pdf", and a folder that already ends in one, such as "/", does not
// get a second.
bool IsInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

} // namespace

DesktopPdfPathService::DesktopPdfPathService(
    LocalFolders folders, std::shared_ptr<Core::Shared::Services::ILauncher> launcher,
    std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter)
    : _folders(std::move(folders))
    , _launcher(std::move(launcher))
    , _crashReporter(std::move(crashReporter))
{
}

// Saving and listing both find a mould's folder through this name, so changing its form would hide
// the reports already stored.
QString DesktopPdfPathService::MouldFolderName(const QUuid& mouldId)
{
    return mouldId.toString(QUuid::WithoutBraces).toLower();
}

QCoro::Task<QString> DesktopPdfPathService::CreateOrGetPDFFolder()
{
    const auto path = std::make_shared<QString>();
    auto work = RunInBackground([folders = _folders, path] {
        *path = folders.CreateOrOpen(QString::fromLatin1(LocalFolders::PdfFolderName));
    });
    co_await std::move(work);
    co_return *path;
}

QCoro::Task<QString> DesktopPdfPathService::CreateOrGetMouldFolder(QString folder, QUuid mouldId)
{
    const auto path = std::make_shared<QString>(Path::Combine(folder, MouldFolderName(mouldId)));
    auto work = RunInBackground([path] { LocalFolders::CreateFolder(*path); });
    co_await std::move(work);
    co_return *path;
}

QCoro::Task<QList<PdfFileEntry>> DesktopPdfPathService::GetFilePathsForMouldId(QUuid mouldId)
{
    // Listing creates both folders when missing, so a mould without reports gives an empty list
    // and not an error.
    const QString pdfFolder = co_await CreateOrGetPDFFolder();
    const QString mouldFolder = co_await CreateOrGetMouldFolder(pdfFolder, mouldId);
    const auto entries = std::make_shared<QList<PdfFileEntry>>();
    auto work = RunInBackground([mouldFolder, entries] {
        QFileInfoList files = QDir(mouldFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        // Each file's time is read once, before sorting, so the comparison works on fixed keys and
        // does not query the file system again.
        std::vector<std::pair<QDateTime, QFileInfo>> timed;
        timed.reserve(files.size());
        for (const QFileInfo& file : files)
            timed.emplace_back(CreationTime(file), file);
        // With a.pdf and b.pdf from 10:00 and c.pdf from 11:00, the order is c, a, b.
        std::sort(timed.begin(), timed.end(), [](const auto& left, const auto& right) {
            if (left.first != right.first)
                return left.first > right.first;
            return left.second.fileName() < right.second.fileName();
        });
        for (const auto& [time, file] : timed)
            entries->append(PdfFileEntry{file.absoluteFilePath(), file.fileName()});
    });
    co_await std::move(work);
    co_return *entries;
}

QCoro::Task<> DesktopPdfPathService::SavePDF(QByteArray stream, QString fileName, QUuid mouldId)
{
    // Checked before any folder is created, so a rejected name leaves nothing behind on disk.
    LocalFolders::RequireSingleComponent(fileName, QStringLiteral("fileName"));
    const QString pdfFolder = co_await CreateOrGetPDFFolder();
    const QString mouldFolder = co_await CreateOrGetMouldFolder(pdfFolder, mouldId);
    auto work = RunInBackground([mouldFolder, fileName = std::move(fileName), stream = std::move(stream)] {
        (void)LocalFolders::WriteFileReplacing(mouldFolder, fileName, stream);
    });
    co_await std::move(work);
}

// Nothing is awaited here, so the file checks and the launcher run on the caller's thread, which
// for the desktop launcher has to be the GUI thread.
QCoro::Task<bool> DesktopPdfPathService::LaunchFile(QString fullPath)
{
    const std::shared_ptr<Core::Shared::Services::ILauncher> launcher = _launcher;
    const std::shared_ptr<Core::Shared::Services::ICrashReporter> crashReporter = _crashReporter;
    const QString pdfFolder = _folders.PathOf(QString::fromLatin1(LocalFolders::PdfFolderName));
    try {
        // Resolved first (links and ".." included), so only a file really inside the PDF folder
        // reaches the launcher.
        const QString file = QFileInfo(fullPath).canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist; the second test turns away
        // directories.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            throw Lumivast::Common::System::FileNotFoundException(
                QStringLiteral("Could not find the file %1").arg(fullPath));
        // The folder is resolved as well, because the data folder may itself be reached through a
        // link and the prefix would then not match. It comes back empty when the PDF folder does
        // not exist, and that must be refused explicitly: an empty folder plus "/" would match
        // every absolute path.
        const QString folder = QFileInfo(pdfFolder).canonicalFilePath();
        if (folder.isEmpty() || !IsInside(file, folder))
            throw Lumivast::Common::System::UnauthorizedAccessException(
                QStringLiteral("Refused to launch %1: it is not a report of the PDF folder").arg(fullPath));
        // Opens the resolved path, the one that passed the checks; messages keep the path as the
        // caller gave it.
        if (launcher->OpenFile(file))
            co_return true;
        crashReporter->CaptureMessage(QStringLiteral("Can't launch File for Path %1!").arg(fullPath),
                                      Lumivast::Common::Debugging::Severity::Error);
    } catch (...) {
        crashReporter->CaptureException(std::current_exception());
    }
    co_return false;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
