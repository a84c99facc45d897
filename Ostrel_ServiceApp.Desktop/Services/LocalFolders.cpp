/*
 * Maps folder names to paths below one root and writes files there as a whole. Names pass through
 * RequireSingleComponent before they are joined to a path, which keeps results directly inside
 * their folder. PathOf only computes, CreateOrOpen also creates, and WriteFileReplacing expects
 * its folder to exist already.
 */
#include "Ostrel_ServiceApp.Desktop/Services/LocalFolders.h"

#include "Lumivast.Common/IO/Path.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Ostrel_ServiceApp::Desktop::Services {

using Lumivast::Common::IO::Path;

LocalFolders::LocalFolders()
    : LocalFolders(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
{
}

LocalFolders::LocalFolders(QString root)
    : _root(std::move(root))
{
}

QString LocalFolders::PathOf(const QString& folderName) const
{
    return Path::Combine(_root, RequireSingleComponent(folderName, QStringLiteral("folderName")));
}

QString LocalFolders::CreateOrOpen(const QString& folderName) const
{
    const QString path = PathOf(folderName);
    // PathOf has checked the name by now, so a refused name creates nothing.
    CreateFolder(path);
    return path;
}

const QString& LocalFolders::RequireSingleComponent(const QString& name, const QString& paramName)
{
    // The backslash is refused on every platform, even where file names may hold it. Only the
    // exact names "." and ".." are barred; "..a" passes.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(u'\0')))
        throw Lumivast::Common::System::ArgumentException(
            QStringLiteral("The name must be a single path component."), paramName);
    // This is the caller's own object, so the reference lasts no longer than the argument.
    return name;
}

void LocalFolders::CreateFolder(const QString& path)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(path))
        throw Lumivast::Common::System::IOException(QStringLiteral("Could not create the folder %1").arg(path));
}

QString LocalFolders::WriteFileReplacing(const QString& folderPath, const QString& fileName,
                                        const QByteArray& bytes)
{
    const QString path = Path::Combine(folderPath, RequireSingleComponent(fileName, QStringLiteral("fileName")));
    if (!QFileInfo(folderPath).isDir())
        throw Lumivast::Common::System::DirectoryNotFoundException(
            QStringLiteral("Could not find the folder %1").arg(folderPath));
    // QSaveFile writes to a temporary file that replaces the target only in commit. If an earlier
    // step fails, commit is skipped and the previous file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Lumivast::Common::System::IOException(
            QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
    return path;
}

} // namespace Ostrel_ServiceApp::Desktop::Services
