/*
 * Finds a user's files in a folder and copies files into a folder. Copying has two stages:
 * arguments are checked, paths made absolute and the destination created on the calling thread,
 * then the files are copied one after another in the background. Failures are reported as
 * exceptions from both stages.
 */
#include "Lumivast.Common/Util/FileUtils.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Lumivast::Common::Util {

using System::ArgumentException;
using System::ArgumentNullException;

namespace {

void RequireFolderPath(const QString& path, const char* paramName)
{
    // Null must be tested first, since isEmpty() is true for a null string too.
    if (path.isNull())
        throw ArgumentNullException(QString::fromLatin1(paramName));
    if (path.isEmpty())
        throw ArgumentException(QStringLiteral("The path is empty."),
                                QString::fromLatin1(paramName));
}

// The copies run later on a pool thread: relative paths are resolved against the working
// directory of the call, as the destination folder is created there at once.
QString AbsoluteNow(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Only the file name of the source is kept, so two sources "a/x.txt" and "b/x.txt" collide and the
// second one fails.
void CopyOne(const QString& source, const QDir& destination)
{
    const QFileInfo sourceInfo(source);
    const QString target = destination.filePath(sourceInfo.fileName());
    // QFile::copy never overwrites either; asking first only gives the clearer message.
    if (QFileInfo::exists(target))
        throw System::IOException(QStringLiteral("The file '%1' already exists.").arg(target));
    // Also refuses an existing folder, because isFile() is false for it.
    if (!sourceInfo.isFile())
        throw System::FileNotFoundException(
            QStringLiteral("Could not find file '%1'.").arg(source));
    QFile file(source);
    if (!file.copy(target)) {
        // The target may have appeared since the first check; asking again gives that case the
        // same message.
        if (QFileInfo::exists(target))
            throw System::IOException(QStringLiteral("The file '%1' already exists.").arg(target));
        throw System::IOException(QStringLiteral("Could not copy '%1' to '%2': %3")
                                      .arg(source, target, file.errorString()));
    }
}

} // namespace

QStringList FileUtils::GetFilesForUser(const QUuid& userId, const QString& dir)
{
    RequireFolderPath(dir, "dir");
    const QFileInfo folder(dir);
    if (!folder.isDir()) {
        throw System::DirectoryNotFoundException(
            QStringLiteral("Could not find a part of the path '%1'.").arg(dir));
    }
    const QString id = userId.toString(QUuid::WithoutBraces);
    QStringList files;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        QString path = entry.absoluteFilePath();
        // The whole absolute path is searched, so an id in a folder name above matches all the
        // files listed.
        if (path.contains(id, Qt::CaseSensitive))
            files.append(std::move(path));
    }
    return files;
}

QCoro::Task<void> FileUtils::CopyFilesTo(QStringList filePaths, QString destination)
{
    // This function is no coroutine itself: exceptions up to the creation of the folder are thrown
    // straight from the call, not through the task.
    RequireFolderPath(destination, "destination");
    // All paths are checked before mkpath, so a null entry leaves no new folder behind.
    for (QString& path : filePaths) {
        if (path.isNull())
            throw ArgumentNullException(QStringLiteral("filePaths"));
        path = AbsoluteNow(path);
    }
    destination = AbsoluteNow(destination);
    if (!QDir().mkpath(destination)) {
        throw System::IOException(
            QStringLiteral("Could not create the folder '%1'.").arg(destination));
    }
    // The lambda takes ownership of the strings, because the parameters are gone once this
    // function has returned. The first exception ends the loop, and later files are not tried.
    return detail::RunInBackground(
        [filePaths = std::move(filePaths), destination = std::move(destination)] {
            const QDir target(destination);
            for (const QString& source : filePaths)
                CopyOne(source, target);
        });
}

} // namespace Lumivast::Common::Util
