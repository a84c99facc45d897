/*
 * Checks FileUtils on real files in a temporary folder: finding the files that belong to a user
 * id, and copying files in the background. CopyFilesTo does part of its work during the call,
 * namely checking the destination, creating the folder and resolving relative paths, while copy
 * errors arrive through the returned task. WaitForFailure runs such a task to its end and gives
 * its exception, or null on success. The last test holds the global thread pool to separate the
 * two phases.
 */
#include "Lumivast.Common/Util/FileUtils.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/Lumivast.Common/Util/BackgroundWorkFixtures.h"
#include "tests/support/AsyncTest.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <exception>

using Lumivast::Common::Util::FileUtils;
namespace Sys = Lumivast::Common::System;
using Lumivast::Testing::Holds;
using Lumivast::Testing::WaitForFailure;
using Lumivast::Common::Util::Testing::HeldGlobalPool;
using Lumivast::Common::Util::Testing::WorkingDirectory;

namespace {

// Creates missing parent folders first, so tests can name nested paths directly. A failed ASSERT
// leaves only this helper, and the calling test goes on. The file is closed, and its content
// written out, when the function returns.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A file that cannot be opened gives the same empty result as an empty file, so tests compare
// against content that is not empty.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileUtilsTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a usable folder.
    void SetUp() override { ASSERT_TRUE(_dir.isValid()) << _dir.errorString().toStdString(); }

    // Only builds the path below the temporary folder and creates nothing.
    QString At(const QString& relative) const { return _dir.filePath(relative); }

    // Deletes the folder with its content when the fixture is destroyed, after the locals of the
    // test body are gone.
    QTemporaryDir _dir;
};

TEST_F(FileUtilsTest, GetFilesForUserListsTheUsersFilesDirectlyInTheFolder)
{
    const QUuid user = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d"));
    // The 36-character lower-case form with hyphens is the text looked for in the paths.
    const QString id = user.toString(QUuid::WithoutBraces);
    const QString other = QStringLiteral("11111111-2222-3333-4444-555555555555");
    const QString folder = At(QStringLiteral("files"));
    // Only the first three names may match. The others differ in case, id or length, or lie in a
    // sub-folder, since neither folders nor their content are listed.
    const QStringList present = {
        id + QStringLiteral(".db"),                  // the user's database
        QStringLiteral("photo_") + id + QStringLiteral("_1.jpg"),
        QStringLiteral(".") + id,                    // hidden files count too
        id.toUpper() + QStringLiteral(".db"),        // upper case is another text
        other + QStringLiteral(".db"),
        id.left(35) + QStringLiteral(".db"),         // one digit short
        QStringLiteral("main.db"),
        id + QStringLiteral("/inside.db"),           // a sub-folder named after the user
        QStringLiteral("sub/") + id + QStringLiteral(".db"),
    };
    for (const QString& name : present)
        WriteFile(folder + u'/' + name, "x");

    // Written in sorted order: "." comes before "0", and "0" before "p". The result is sorted too,
    // so the test does not depend on the order of the listing.
    const QStringList expected = {
        QDir(folder).absoluteFilePath(QStringLiteral(".") + id),
        QDir(folder).absoluteFilePath(id + QStringLiteral(".db")),
        QDir(folder).absoluteFilePath(QStringLiteral("photo_") + id + QStringLiteral("_1.jpg")),
    };
    QStringList files = FileUtils::GetFilesForUser(user, folder);
    files.sort();
    EXPECT_EQ(files, expected);

    // The id may also stand in the folder's own path: then every file there belongs to the user.
    const QStringList inUserFolder = FileUtils::GetFilesForUser(user, folder + u'/' + id);
    EXPECT_EQ(inUserFolder, QStringList{QDir(folder + u'/' + id).absoluteFilePath(QStringLiteral("inside.db"))});
}

TEST_F(FileUtilsTest, GetFilesForUserRejectsAMissingFolder)
{
    EXPECT_THROW((void)FileUtils::GetFilesForUser(QUuid::createUuid(), At(QStringLiteral("none"))),
                 Sys::DirectoryNotFoundException);
    // A null folder is told apart from a missing one by the exception type.
    EXPECT_THROW((void)FileUtils::GetFilesForUser(QUuid::createUuid(), QString()),
                 Sys::ArgumentNullException);
}

TEST_F(FileUtilsTest, CopyFilesToCreatesTheFolderAtOnceAndCopiesInOrder)
{
    const QString a = At(QStringLiteral("src/a.txt"));
    const QString b = At(QStringLiteral("src/deep/b.bin"));
    WriteFile(a, "alpha");
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    WriteFile(b, QByteArray("\x00\x01\x02", 3));
    const QString destination = At(QStringLiteral("out/nested/target"));

    QCoro::Task<void> task = FileUtils::CopyFilesTo({a, b}, destination);
    EXPECT_TRUE(QFileInfo(destination).isDir()) << "the folder exists before the copy is awaited";

    EXPECT_EQ(WaitForFailure(std::move(task)), nullptr);
    EXPECT_EQ(ReadFile(destination + QStringLiteral("/a.txt")), QByteArray("alpha"));
    // Only the file name is kept: src/deep/b.bin lands directly in the target folder.
    EXPECT_EQ(ReadFile(destination + QStringLiteral("/b.bin")), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(ReadFile(a), QByteArray("alpha")) << "the source stays";
}

TEST_F(FileUtilsTest, CopyFilesToFailsOnAnExistingTargetAndKeepsEarlierCopies)
{
    const QString a = At(QStringLiteral("src/a.txt"));
    const QString b = At(QStringLiteral("src/b.txt"));
    const QString c = At(QStringLiteral("src/c.txt"));
    WriteFile(a, "new a");
    WriteFile(b, "new b");
    WriteFile(c, "new c");
    const QString destination = At(QStringLiteral("out"));
    // This also creates the destination folder, so an existing folder is accepted and only the
    // existing file causes the failure.
    WriteFile(destination + QStringLiteral("/b.txt"), "old b");

    const std::exception_ptr failure = WaitForFailure(FileUtils::CopyFilesTo({a, b, c}, destination));
    EXPECT_TRUE(Holds<Sys::IOException>(failure));
    // The files are copied in the order given: a.txt is done and stays, b.txt fails and keeps its
    // old content, and c.txt is not reached.
    EXPECT_EQ(ReadFile(destination + QStringLiteral("/a.txt")), QByteArray("new a"));
    EXPECT_EQ(ReadFile(destination + QStringLiteral("/b.txt")), QByteArray("old b"));
    EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/c.txt")));
}

TEST_F(FileUtilsTest, CopyFilesToFailsOnAMissingSource)
{
    const std::exception_ptr failure = WaitForFailure(
        FileUtils::CopyFilesTo({At(QStringLiteral("missing.txt"))}, At(QStringLiteral("out"))));
    EXPECT_TRUE(Holds<Sys::FileNotFoundException>(failure));
    // A null destination throws from the call itself, so no task has to be awaited, unlike the
    // missing source above.
    EXPECT_THROW((void)FileUtils::CopyFilesTo({}, QString()), Sys::ArgumentNullException);
}

TEST_F(FileUtilsTest, CopyFilesToResolvesRelativePathsWhenCalled)
{
    WriteFile(At(QStringLiteral("src/a.txt")), "alpha");
    const QString elsewhere = At(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    // The order matters: the folder is set first so the relative paths have a known base, and the
    // pool is held before the copy is requested. On leaving, the pool is released before the
    // working directory is put back.
    WorkingDirectory workingDirectory(_dir.path());
    HeldGlobalPool pool;
    QCoro::Task<void> task =
        FileUtils::CopyFilesTo({QStringLiteral("src/a.txt")}, QStringLiteral("out"));
    workingDirectory.Change(elsewhere); // before the background copy has begun
    pool.Release();

    EXPECT_EQ(WaitForFailure(std::move(task)), nullptr);
    EXPECT_EQ(ReadFile(At(QStringLiteral("out/a.txt"))), QByteArray("alpha"));
    // Paths resolved only in the background would have pointed below this folder.
    EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/out")));
}

} // namespace
