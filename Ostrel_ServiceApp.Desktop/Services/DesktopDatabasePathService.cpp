/*
 * Prepares the database folder on a background thread and wraps its path in a configuration. Setup
 * creates the folder, empties it if asked to, and only then builds the configuration, so no caller
 * receives one while old files are still being removed. The path query works from the folder name
 * alone.
 */
#include "Ostrel_ServiceApp.Desktop/Services/DesktopDatabasePathService.h"

#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"
#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"

#include <QDir>
#include <QFileInfo>

namespace Ostrel_ServiceApp::Desktop::Services {

using Lumivast::Common::Debugging::Logger;

DesktopDatabasePathService::DesktopDatabasePathService(LocalFolders folders, bool dropDatabaseOnAppStart)
    : _folders(std::move(folders))
    , _dropDatabaseOnAppStart(dropDatabaseOnAppStart)
{
}

QCoro::Task<std::shared_ptr<Lumivast::Common::Sqlite::Configurations::IDatabaseConfiguration>>
DesktopDatabasePathService::SetupDatabaseMainPath()
{
    const auto path = std::make_shared<QString>();
    // The job works on copies of the members and writes its result to the shared string, so it
    // does not use this object.
    auto work = Lumivast::Common::Util::detail::RunInBackground(
        [folders = _folders, drop = _dropDatabaseOnAppStart, path] {
            *path = folders.CreateOrOpen(QString::fromLatin1(LocalFolders::DatabaseFolderName));
            Logger::Info(QStringLiteral("Creating databases in ") + *path);
            if (!drop)
                return;
            Logger::Debug(QStringLiteral("Removing old Databases"));
            // Hidden and System bring in dot files and broken links, which would otherwise survive
            // the clean-up. NoDotAndDotDot keeps the folder itself and its parent out of the
            // removal.
            const QFileInfoList items = QDir(*path).entryInfoList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo& item : items) {
                Logger::Debug(QStringLiteral("Removing ") + item.absoluteFilePath());
                // isDir follows links, so a link to a directory is sent to QFile::remove, which
                // deletes the link and leaves its target alone.
                const bool removed = item.isDir() && !item.isSymLink()
                    ? QDir(item.absoluteFilePath()).removeRecursively()
                    : QFile::remove(item.absoluteFilePath());
                // The first failure ends the loop: with a, b and c where b cannot be removed, a is
                // already gone and c stays.
                if (!removed)
                    throw Lumivast::Common::System::IOException(
                        QStringLiteral("Could not remove %1").arg(item.absoluteFilePath()));
            }
        });
    co_await std::move(work);
    co_return std::make_shared<Lumivast::Common::Sqlite::Configurations::DatabaseConfiguration>(*path);
}

QString DesktopDatabasePathService::GetDatabasePath() const
{
    return _folders.PathOf(QString::fromLatin1(LocalFolders::DatabaseFolderName));
}

} // namespace Ostrel_ServiceApp::Desktop::Services
