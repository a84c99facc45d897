#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

namespace Lumivast::Common::Util {

//! File helpers over the real file system. Stateless; callable from any thread that runs an event
//! loop (the copy task resumes on its caller's thread).
class FileUtils
{
public:
    FileUtils() = delete;

    //! The absolute paths of the files directly in `dir` (no sub-folders) whose path contains the
    //! user id in its lower-case text form ("8-4-4-4-12" hexadecimal digits), compared
    //! case-sensitively. Throws DirectoryNotFoundException when `dir` is not a folder.
    [[nodiscard]] static QStringList GetFilesForUser(const QUuid& userId, const QString& dir);

    //! Creates `destination` (with missing parents) at once, then copies the files in the order
    //! given, each under its own file name, on a background thread. A target file that already
    //! exists fails the copy, and the task with it; files copied before stay.
    [[nodiscard]] static QCoro::Task<void> CopyFilesTo(QStringList filePaths, QString destination);
};

} // namespace Lumivast::Common::Util
