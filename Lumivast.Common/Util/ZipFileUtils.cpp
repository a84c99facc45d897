#include "Lumivast.Common/Util/ZipFileUtils.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Lumivast::Common::Util {

using System::ArgumentNullException;
using System::IOException;

namespace {

constexpr QDir::Filters EverythingBelow =
    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

struct Entry
{
    QString Name;       // relative to the packed folder, "/" between folders, "/" after a folder
    QString SourcePath; // empty for a folder entry
};

// Files, and the folders that hold nothing (other folders arise from their files' names), in
// name order, so the same folder always gives the same archive.
std::vector<Entry> CollectEntries(const QString& directory)
{
    const QDir root(directory);
    std::vector<Entry> entries;
    QDirIterator it(directory, EverythingBelow, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = root.relativeFilePath(info.filePath());
        if (info.isDir()) {
            if (QDir(info.filePath()).isEmpty(EverythingBelow))
                entries.push_back({name + u'/', QString()});
        } else if (info.isFile()) {
            entries.push_back({name, info.filePath()});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
    return entries;
}

QString ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The work runs later on a pool thread, and the ZIP library reads the files and writes the
// archive later still, when the archive is closed; a relative path is therefore resolved against
// the working directory of the call, never of those later moments.
QString AbsoluteNow(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void ThrowArchiveError(const QString& zipPath, const QString& reason)
{
    throw IOException(QStringLiteral("Could not write the archive '%1': %2").arg(zipPath, reason));
}

[[noreturn]] void ThrowExists(const QString& zipPath)
{
    throw IOException(QStringLiteral("The file '%1' already exists.").arg(zipPath));
}

struct ArchiveDiscard
{
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};

// An archive without entries is the end-of-central-directory record alone. The writer library
// would write no file at all for it.
void WriteEmptyArchive(const QString& zipPath)
{
    static constexpr char EndOfCentralDirectory[22] = {'P', 'K', 5, 6};
    QFile file(zipPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(zipPath))
            ThrowExists(zipPath);
        ThrowArchiveError(zipPath, file.errorString());
    }
    if (file.write(EndOfCentralDirectory, sizeof EndOfCentralDirectory)
            != qint64(sizeof EndOfCentralDirectory)
        || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        ThrowArchiveError(zipPath, reason);
    }
}

void WriteArchive(const QString& directory, const QString& zipPath)
{
    if (!QFileInfo(directory).isDir()) {
        throw System::DirectoryNotFoundException(
            QStringLiteral("Could not find a part of the path '%1'.").arg(directory));
    }
    const QByteArray nativeZipPath = QFile::encodeName(zipPath);
    int openError = ZIP_ER_OK;
    // Opened before the folder is read: an existing file fails at once and stays untouched.
    std::unique_ptr<zip_t, ArchiveDiscard> archive(
        zip_open(nativeZipPath.constData(), ZIP_CREATE | ZIP_EXCL, &openError));
    if (!archive) {
        if (openError == ZIP_ER_EXISTS)
            ThrowExists(zipPath);
        ThrowArchiveError(zipPath, ZipErrorText(openError));
    }

    const std::vector<Entry> entries = CollectEntries(directory);
    if (entries.empty()) {
        archive.reset();
        WriteEmptyArchive(zipPath);
        return;
    }

    for (const Entry& entry : entries) {
        const QByteArray name = entry.Name.toUtf8();
        if (entry.SourcePath.isEmpty()) {
            if (zip_dir_add(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                ThrowArchiveError(zipPath, QString::fromUtf8(zip_strerror(archive.get())));
            continue;
        }
        // Length -1: the whole file. The file is read when the archive is closed.
        zip_source_t* source =
            zip_source_file(archive.get(), QFile::encodeName(entry.SourcePath).constData(), 0, -1);
        if (source == nullptr)
            ThrowArchiveError(zipPath, QString::fromUtf8(zip_strerror(archive.get())));
        if (zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            ThrowArchiveError(zipPath, QString::fromUtf8(zip_strerror(archive.get())));
        }
    }

    if (zip_close(archive.get()) < 0) {
        const QString reason = QString::fromUtf8(zip_strerror(archive.get()));
        ThrowArchiveError(zipPath, reason); // the deleter discards the unfinished archive
    }
    (void)archive.release(); // closed successfully, which also freed it
}

} // namespace

QCoro::Task<void> ZipFileUtils::CreateFromDirectory(QString directory, QString zipDestinationPath)
{
    if (directory.isNull())
        throw ArgumentNullException(QStringLiteral("directory"));
    if (zipDestinationPath.isNull())
        throw ArgumentNullException(QStringLiteral("zipDestinationPath"));
    return detail::RunInBackground(
        [directory = AbsoluteNow(directory), zipPath = AbsoluteNow(zipDestinationPath)] {
            WriteArchive(directory, zipPath);
        });
}

} // namespace Lumivast::Common::Util
