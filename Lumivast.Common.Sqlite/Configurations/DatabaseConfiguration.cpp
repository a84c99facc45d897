/*
 * Turns a connection label into a database file name: the label map is asked first, and a label
 * without an entry falls through to the static formatting rule, which checks the label and derives
 * the name from it.
 */
#include "Lumivast.Common.Sqlite/Configurations/DatabaseConfiguration.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::Common::Sqlite::Configurations {

DatabaseConfiguration::DatabaseConfiguration(QString databaseBasePath)
    : _databaseBasePath(std::move(databaseBasePath))
{
}

QString DatabaseConfiguration::DatabaseFilename(const QString& label) const
{
    if (label.isNull())
        throw System::ArgumentNullException(QStringLiteral("label"));
    // The lookup is case-sensitive while the fallback lowers the case: with only an entry for
    // "Main", the label "MAIN" misses it and yields main.db.
    if (const auto found = _labelFilenameMap.constFind(label); found != _labelFilenameMap.constEnd())
        return found.value();
    return FormattedDatabaseFilename(label);
}

QString DatabaseConfiguration::FormattedDatabaseFilename(const QString& label)
{
    // Checked again because this static method can be called directly; an empty, non-null label
    // passes.
    if (label.isNull())
        throw System::ArgumentNullException(QStringLiteral("label"));
    if (label.contains(QLatin1Char('/')) || label.contains(QLatin1Char('\\')) || label.contains(QChar(u'\0')))
        throw System::ArgumentException(
            QStringLiteral("A connection label may not contain a path separator: %1").arg(label),
            QStringLiteral("label"));
    // QString::toLower follows the Unicode case tables, independent of the current locale.
    return label.toLower() + QStringLiteral(".db");
}

} // namespace Lumivast::Common::Sqlite::Configurations
