#pragma once

#include <QString>
#include <QStringView>

namespace Lumivast::Common::Sqlite::Database {

//! Identifiers in generated SQL.
class SqlIdentifier
{
public:
    SqlIdentifier() = delete;

    //! The identifier between double quotes, embedded double quotes doubled, so any table,
    //! column, index or savepoint name is taken as a name and never as SQL.
    [[nodiscard]] static QString Quote(QStringView identifier);
    //! Whether a text is a plain identifier: a letter or "_", then letters, digits or "_".
    [[nodiscard]] static bool IsPlain(QStringView identifier);
};

} // namespace Lumivast::Common::Sqlite::Database
