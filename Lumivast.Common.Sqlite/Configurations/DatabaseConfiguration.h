#pragma once

#include "Lumivast.Common.Sqlite/Configurations/IDatabaseConfiguration.h"

#include <QHash>
#include <QString>

namespace Lumivast::Common::Sqlite::Configurations {

//! The database folder and the file names of the connection labels: an explicit entry of the
//! label map, else the label in lower case with ".db" ("MAIN" gives main.db). Not synchronised:
//! fill the map before the configuration is shared.
class DatabaseConfiguration : public IDatabaseConfiguration
{
public:
    explicit DatabaseConfiguration(QString databaseBasePath);

    [[nodiscard]] QString DatabaseBasePath() const override { return _databaseBasePath; }
    void SetDatabaseBasePath(QString databaseBasePath) { _databaseBasePath = std::move(databaseBasePath); }

    //! Explicit file names per label (exact, case-sensitive keys), taken verbatim. The map itself,
    //! so callers may add entries.
    [[nodiscard]] QHash<QString, QString>& LabelFilenameMap() noexcept { return _labelFilenameMap; }
    [[nodiscard]] const QHash<QString, QString>& LabelFilenameMap() const noexcept { return _labelFilenameMap; }

    //! Always Trace.
    [[nodiscard]] Debugging::Severity LogSeverity() const override { return Debugging::Severity::Trace; }
    //! The map's entry for the label, else FormattedDatabaseFilename. ArgumentNullException for
    //! a null label.
    [[nodiscard]] QString DatabaseFilename(const QString& label) const override;
    //! The label in lower case (culture-invariant) followed by ".db". A label that holds a path
    //! separator would name a file outside the folder: ArgumentException.
    [[nodiscard]] static QString FormattedDatabaseFilename(const QString& label);

private:
    QString _databaseBasePath;
    QHash<QString, QString> _labelFilenameMap;
};

} // namespace Lumivast::Common::Sqlite::Configurations
