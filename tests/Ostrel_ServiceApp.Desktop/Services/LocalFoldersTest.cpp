/*
 * Tests the rule that names become folders or files only as single path components, and the way
 * LocalFolders builds paths from them. The check either returns the name unchanged or throws;
 * CreateOrOpen refuses the same kind of name before anything reaches the disk.
 */
#include "Ostrel_ServiceApp.Desktop/Services/LocalFolders.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Ostrel_ServiceApp::Desktop::Services::LocalFolders;
using Lumivast::Common::System::ArgumentException;

TEST(LocalFoldersTest, NamesMustBeSinglePathComponents)
{
    // The backslash is refused on every platform, not just where it separates folders. The last
    // name has a NUL between two letters, at which a C file function would cut it to "a".
    const QString refused[] = {
        QStringLiteral(""),       QStringLiteral("."),      QStringLiteral(".."),
        QStringLiteral("a/b"),    QStringLiteral("../PDF"), QStringLiteral("/etc"),
        QStringLiteral("a\\b"),   QString(QStringLiteral("a")) + QChar(u'\0') + QStringLiteral("b"),
    };
    for (const QString& name : refused)
        EXPECT_THROW(LocalFolders::RequireSingleComponent(name, QStringLiteral("fileName")), ArgumentException)
            << name.toStdString();
    // Leading dots and spaces are fine as long as the whole name is not "." or "..".
    for (const QString& name : {QStringLiteral("report.pdf"), QStringLiteral("..hidden"), QStringLiteral("a b")})
        EXPECT_EQ(LocalFolders::RequireSingleComponent(name, QStringLiteral("fileName")), name);

    try {
        (void)LocalFolders::RequireSingleComponent(QStringLiteral("../x"), QStringLiteral("fileName"));
        FAIL();
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("fileName"));
    }
}

TEST(LocalFoldersTest, TheRootIsTheApplicationsLocalDataFolderUnlessGiven)
{
    EXPECT_EQ(LocalFolders().Root(), QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));

    const QTemporaryDir temporary;
    const LocalFolders folders(temporary.filePath(QStringLiteral("root")));
    EXPECT_EQ(folders.PathOf(QStringLiteral("PDF")), temporary.filePath(QStringLiteral("root/PDF")));
    // Neither the constructor nor PathOf creates anything; the root first appears with
    // CreateOrOpen.
    EXPECT_FALSE(QFileInfo::exists(folders.Root()));
    const QString blobs = folders.CreateOrOpen(QStringLiteral("blobs"));
    EXPECT_TRUE(QFileInfo(blobs).isDir());
    EXPECT_EQ(folders.CreateOrOpen(QStringLiteral("blobs")), blobs);
    EXPECT_THROW((void)folders.CreateOrOpen(QStringLiteral("../outside")), ArgumentException);
    // "../outside" taken from root would end up here, beside it.
    EXPECT_FALSE(QFileInfo::exists(temporary.filePath(QStringLiteral("outside"))));
}
