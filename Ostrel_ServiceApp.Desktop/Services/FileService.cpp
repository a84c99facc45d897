/*
 * Saves exported bytes as files in a dated folder below Downloads and can show that folder to the
 * user. SaveLocal checks the name, lets GetStorageFolder choose the folder, writes the file and
 * optionally queues the launcher. Settings carry the last created folder from one call to the
 * next, which later exports of the same day depend on. Bad names throw, while failures to create
 * or write the file are logged and answered with an empty path.
 */
#include "Ostrel_ServiceApp.Desktop/Services/FileService.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/ILauncher.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/IO/Path.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Ostrel_ServiceApp::Desktop::Services {

using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::IO::Path;

namespace {

// "report (2).pdf", "report (3).pdf", ...: the first name of the folder that is not taken.
QString UniquePath(const QString& folder, const QString& baseName, const QString& ending)
{
    // Numbering starts at 2 because the name without a number counts as the first.
    for (int n = 2;; ++n) {
        const QString candidate = Path::Combine(folder, QStringLiteral("%1 (%2)%3").arg(baseName).arg(n).arg(ending));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

FileService::FileService(LocalFolders folders, std::shared_ptr<Core::Shared::Services::ILauncher> launcher,
                         std::shared_ptr<QSettings> settings, QString downloads)
    : _folders(std::move(folders))
    , _launcher(std::move(launcher))
    , _settings(settings ? std::move(settings) : std::make_shared<QSettings>())
    , _downloads(downloads.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                                     : std::move(downloads))
{
}

FileService::~FileService() = default;

QString FileService::GetStorageFolder()
{
    const QString name = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString folder = Path::Combine(_downloads, name);
    // mkdir creates one level and also returns false for an existing folder, so the second export
    // of a day takes the path below and finds today's folder through the settings.
    if (QDir(_downloads).mkdir(name)) {
        _settings->setValue(QLatin1String(FolderTokenKey), folder);
        return folder;
    }
    Logger::Error(QStringLiteral("Could not create the export folder %1").arg(folder));
    const QString remembered = _settings->value(QLatin1String(FolderTokenKey)).toString();
    // The remembered folder may have been removed since, so it is used only while it is still a
    // directory.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return _folders.Root();
}

QCoro::Task<QString> FileService::SaveLocal(QByteArray stream, QString filename, QString ending, bool openFolder)
{
    if (ending.isEmpty())
        throw Lumivast::Common::System::ArgumentException(QStringLiteral("The ending must not be empty."),
                                                          QStringLiteral("ending"));
    // Callers may pass "pdf" or ".pdf"; both lead to the same file name.
    if (!ending.startsWith(u'.'))
        ending.prepend(u'.');
    // Checking name and ending together also catches a separator in the ending. It comes before
    // GetStorageFolder so that a refused name creates no folder.
    LocalFolders::RequireSingleComponent(filename + ending, QStringLiteral("filename"));
    const QString folder = GetStorageFolder();
    QString path = Path::Combine(folder, filename + ending);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        Logger::Error(QStringLiteral("Could not create %1: %2").arg(path, file.errorString()));
        // The name is kept for the user's next try; this export has failed.
        QFile placeholder(UniquePath(folder, filename, ending));
        (void)placeholder.open(QIODevice::WriteOnly);
        co_return QStringLiteral("");
    }
    // The flush is part of the test because QFile buffers: write can accept all bytes and the disk
    // still refuse them.
    if (file.write(stream) != stream.size() || !file.flush()) {
        Logger::Error(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
        co_return QStringLiteral("");
    }
    file.close();
    // The lambda holds its own copies of launcher and folder, since it may run after this
    // coroutine has ended.
    if (openFolder) {
        // Shown from the main thread, without waiting for the file browser.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [launcher = _launcher, folder] { (void)launcher->OpenFolder(folder); },
            Qt::QueuedConnection);
    }
    co_return path;
}

// The argument is ignored. The folder comes from GetStorageFolder, so opening it can also create
// and remember today's folder.
QCoro::Task<> FileService::OpenPdfFolder(QString)
{
    (void)_launcher->OpenFolder(GetStorageFolder());
    co_return;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
