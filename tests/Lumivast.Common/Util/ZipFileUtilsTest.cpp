/*
 * Packs real folders into archives and reads the results back with libzip, so the check does not
 * depend on the code under test. The fixture owns a temporary directory in which the tests build
 * their input and place their output. Archive creation returns a task: file system failures arrive
 * through that task, while null arguments throw from the call itself. The last test controls the
 * thread pool and the working directory to pin down when relative paths are resolved.
 */
#include "Lumivast.Common/Util/ZipFileUtils.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.Common/Util/BackgroundWorkFixtures.h"
#include "tests/support/AsyncTest.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <exception>
#include <memory>

using Lumivast::Common::Util::ZipFileUtils;
namespace Sys = Lumivast::Common::System;
using Lumivast::Testing::Holds;
using Lumivast::Testing::WaitForFailure;
using Lumivast::Common::Util::Testing::HeldGlobalPool;
using Lumivast::Common::Util::Testing::WorkingDirectory;

namespace {

// Creates missing parent folders first, so tests can name nested files directly. A failed ASSERT
// leaves this helper but not the calling test. The file is flushed and closed when it goes out of
// scope.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

struct ArchiveEntry
{
    QByteArray Content;
    zip_uint64_t CompressedSize = 0;
};

// Every entry of the archive, read back with the ZIP library: name to content.
QMap<QString, ArchiveEntry> ReadArchive(const QString& path)
{
    int error = 0;
    // The archive was opened for reading, so it is released with zip_discard, which closes without
    // writing. ZIP_CHECKCONS makes libzip apply stricter consistency checks and refuse an archive
    // that fails them.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error),
        &zip_discard);
    EXPECT_NE(archive, nullptr) << "libzip error " << error;
    QMap<QString, ArchiveEntry> entries;
    // EXPECT_NE above does not stop the function, so a failed open must return before the handle
    // is used.
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        EXPECT_EQ(zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat), 0);
        ArchiveEntry entry;
        entry.CompressedSize = stat.comp_size;
        entry.Content.resize(qsizetype(stat.size));
        // Declared after the archive, so the entry is closed before the archive it belongs to.
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
            zip_fopen_index(archive.get(), zip_uint64_t(i), 0), &zip_fclose);
        EXPECT_NE(file, nullptr);
        // Empty files and folder entries have size zero and nothing to read.
        if (file && stat.size > 0) {
            EXPECT_EQ(zip_fread(file.get(), entry.Content.data(), stat.size), zip_int64_t(stat.size));
        }
        // QMap keeps its keys sorted, so tests can compare key lists whatever order the archive
        // stores its entries in.
        entries.insert(QString::fromUtf8(stat.name), entry);
    }
    return entries;
}

class ZipFileUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(_dir.isValid()) << _dir.errorString().toStdString(); }

    QString At(const QString& relative) const { return _dir.filePath(relative); }

    // Removes the directory and its content when the fixture is destroyed, after each test.
    QTemporaryDir _dir;
};

TEST_F(ZipFileUtilsTest, ArchiveHoldsEverythingBelowTheFolderUnderRelativeNames)
{
    const QString folder = At(QStringLiteral("logs"));
    const QByteArray text = QByteArray("line of a log file\n").repeated(500);
    // The bytes run through values from 0 to 250, starting 0, 138, 25. Zero bytes and values above
    // 127 would expose any handling of the content as text.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 251);
    WriteFile(folder + QStringLiteral("/app.log"), text);
    WriteFile(folder + QStringLiteral("/.hidden"), "h");
    WriteFile(folder + QStringLiteral("/db/main.db"), binary);
    WriteFile(folder + QStringLiteral("/db/deeper/Ümlaut ä.txt"), "unicode name");
    WriteFile(folder + QStringLiteral("/db/zero.bin"), QByteArray());
    // Two nested folders without files; the inner one can appear in the archive only as an entry
    // of its own.
    QDir().mkpath(folder + QStringLiteral("/empty/inner"));

    const QString zip = At(QStringLiteral("out.zip"));
    // A null result means that the task finished without an exception.
    EXPECT_EQ(WaitForFailure(ZipFileUtils::CreateFromDirectory(folder, zip)), nullptr);

    const QMap<QString, ArchiveEntry> entries = ReadArchive(zip);
    // Names are relative to the packed folder, so logs does not appear in them. Hidden files are
    // included, and the empty folder is stored with a trailing slash. Its parent gets no entry,
    // since the longer name already implies it.
    EXPECT_EQ(entries.keys(),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("app.log"),
                           QStringLiteral("db/deeper/Ümlaut ä.txt"), QStringLiteral("db/main.db"),
                           QStringLiteral("db/zero.bin"), QStringLiteral("empty/inner/")}));
    EXPECT_EQ(entries.value(QStringLiteral("app.log")).Content, text);
    EXPECT_EQ(entries.value(QStringLiteral("db/main.db")).Content, binary);
    EXPECT_EQ(entries.value(QStringLiteral("db/deeper/Ümlaut ä.txt")).Content,
              QByteArray("unicode name"));
    EXPECT_TRUE(entries.value(QStringLiteral("db/zero.bin")).Content.isEmpty());
    // Compressed, not stored.
    EXPECT_LT(entries.value(QStringLiteral("app.log")).CompressedSize, zip_uint64_t(text.size() / 10));
}

TEST_F(ZipFileUtilsTest, AnEmptyFolderGivesAnEmptyArchive)
{
    const QString folder = At(QStringLiteral("empty"));
    QDir().mkpath(folder);
    const QString zip = At(QStringLiteral("empty.zip"));
    EXPECT_EQ(WaitForFailure(ZipFileUtils::CreateFromDirectory(folder, zip)), nullptr);
    ASSERT_TRUE(QFileInfo::exists(zip));
    // ReadArchive also returns an empty map when it cannot open the file, but it records a failure
    // in that case.
    EXPECT_TRUE(ReadArchive(zip).isEmpty());
}

TEST_F(ZipFileUtilsTest, FailuresReachTheTask)
{
    const QString folder = At(QStringLiteral("data"));
    WriteFile(folder + QStringLiteral("/a.txt"), "a");

    // An existing archive is never overwritten.
    const QString existing = At(QStringLiteral("existing.zip"));
    // Recognisable content lets the check below prove that the refused call left the file
    // untouched.
    WriteFile(existing, "not a zip");
    EXPECT_TRUE(Holds<Sys::IOException>(WaitForFailure(ZipFileUtils::CreateFromDirectory(folder, existing))));
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a zip"));

    EXPECT_TRUE(Holds<Sys::DirectoryNotFoundException>(WaitForFailure(ZipFileUtils::CreateFromDirectory(
        At(QStringLiteral("missing")), At(QStringLiteral("missing.zip"))))));
    // A failed call must not leave an archive behind.
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("missing.zip"))));

    // The target's parent folders are not created on demand.
    EXPECT_TRUE(Holds<Sys::IOException>(WaitForFailure(ZipFileUtils::CreateFromDirectory(
        folder, At(QStringLiteral("no/such/folder/out.zip"))))));

    // The task is never awaited here: the exception has to come out of the call.
    EXPECT_THROW((void)ZipFileUtils::CreateFromDirectory(QString(), existing),
                 Sys::ArgumentNullException);
    EXPECT_THROW((void)ZipFileUtils::CreateFromDirectory(folder, QString()),
                 Sys::ArgumentNullException);
}

TEST_F(ZipFileUtilsTest, RelativePathsAreResolvedWhenCalled)
{
    WriteFile(At(QStringLiteral("data/a.txt")), "a");
    const QString elsewhere = At(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    // The order matters: enter the directory that holds data, block the pool, make the call, move
    // away, then release the pool. Resolving the paths in the background would look for data below
    // elsewhere and fail.
    WorkingDirectory workingDirectory(_dir.path());
    HeldGlobalPool pool;
    QCoro::Task<void> task =
        ZipFileUtils::CreateFromDirectory(QStringLiteral("data"), QStringLiteral("out.zip"));
    workingDirectory.Change(elsewhere); // before the background work has begun
    pool.Release();

    EXPECT_EQ(WaitForFailure(std::move(task)), nullptr);
    EXPECT_EQ(ReadArchive(At(QStringLiteral("out.zip"))).keys(), QStringList{QStringLiteral("a.txt")});
    EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/out.zip")));
}

} // namespace
