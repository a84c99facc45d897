#pragma once

#include "Lumivast.Common/Debugging/Severity.h"

#include <QString>

namespace Lumivast::Common::Sqlite::Configurations {

//! Where the database files lie and how a connection label becomes a file name.
class IDatabaseConfiguration
{
public:
    virtual ~IDatabaseConfiguration() = default;

    //! The folder that holds all database files.
    [[nodiscard]] virtual QString DatabaseBasePath() const = 0;
    //! The configured log severity of the database layer.
    [[nodiscard]] virtual Debugging::Severity LogSeverity() const = 0;
    //! The file name (no folder) of the database of a connection label.
    [[nodiscard]] virtual QString DatabaseFilename(const QString& label) const = 0;
};

} // namespace Lumivast::Common::Sqlite::Configurations
