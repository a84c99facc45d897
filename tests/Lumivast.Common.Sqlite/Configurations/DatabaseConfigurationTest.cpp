/*
 * Checks how a label becomes a database file name: a label found in the map gives the mapped name
 * unchanged, another is lower-cased and gets ".db" appended, and a null label or one with path
 * parts is refused. It also pins the base path and the default log severity.
 */
#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

namespace Lumivast::Common::Sqlite::Configurations {

TEST(DatabaseConfigurationTest, FileNamesOfLabels)
{
    DatabaseConfiguration configuration(QStringLiteral("/data/Database"));
    // The map is changed in place through the accessor, so later lookups on this configuration see
    // the entry.
    configuration.LabelFilenameMap().insert(QStringLiteral("Archive"), QStringLiteral("Old Archive.sqlite"));
    const struct
    {
        QString Label;
        QString Expected;
    } cases[] = {
        {QStringLiteral("MAIN"), QStringLiteral("main.db")},
        {QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"), QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff.db")},
        {QStringLiteral("Archive"), QStringLiteral("Old Archive.sqlite")}, // verbatim, nothing appended
        {QStringLiteral("archive"), QStringLiteral("archive.db")},         // map keys are case-sensitive
        {QStringLiteral("ÄRGER"), QStringLiteral("ärger.db")},
        {QStringLiteral(""), QStringLiteral(".db")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.Label.toStdString());
        EXPECT_EQ(configuration.DatabaseFilename(testCase.Label), testCase.Expected);
    }
    EXPECT_EQ(configuration.DatabaseBasePath(), QStringLiteral("/data/Database"));
    EXPECT_EQ(configuration.LogSeverity(), Debugging::Severity::Trace);
    // Null and empty differ: the empty label above gives ".db", a null QString throws.
    EXPECT_THROW((void)configuration.DatabaseFilename(QString()), System::ArgumentNullException);
    // A label never names a file outside the database folder.
    for (const QString& label : {QStringLiteral("../main"), QStringLiteral("a\\b"), QStringLiteral("/etc/x")}) {
        SCOPED_TRACE(label.toStdString());
        EXPECT_THROW((void)configuration.DatabaseFilename(label), System::ArgumentException);
    }
}

} // namespace Lumivast::Common::Sqlite::Configurations
