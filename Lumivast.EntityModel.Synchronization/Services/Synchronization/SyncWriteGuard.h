#pragma once

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The condition under which a run may overwrite or delete a local row: its status column is
//! NULL or one of the given statuses. The application keeps writing while a run goes on, so a
//! row the technician changed after the run read it is left alone by the run's batched writes.
class SyncWriteGuard
{
public:
    //! `statusColumn` is the name of the status column; the statuses are bound as parameters.
    SyncWriteGuard(QString statusColumn, QStringList statuses)
        : _statusColumn(std::move(statusColumn))
        , _statuses(std::move(statuses))
    {
    }

    //! `("T"."SyncStatus" is null or "T"."SyncStatus" in (?,?))`, the table qualifier left out
    //! when `table` is empty.
    [[nodiscard]] QString Condition(const QString& table = QString()) const
    {
        const QString column = (table.isEmpty() ? QString() : Common::Sqlite::Database::SqlIdentifier::Quote(table)
                                                                    + QLatin1Char('.'))
            + Common::Sqlite::Database::SqlIdentifier::Quote(_statusColumn);
        QString condition = QStringLiteral("(") + column + QStringLiteral(" is null");
        if (!_statuses.isEmpty()) {
            condition += QStringLiteral(" or ") + column + QStringLiteral(" in (");
            for (qsizetype i = 0; i < _statuses.size(); ++i)
                condition += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
            condition += QLatin1Char(')');
        }
        return condition + QLatin1Char(')');
    }

    //! Appends the condition's arguments.
    void AppendArguments(std::vector<Common::Sqlite::Database::SqlValue>& args) const
    {
        for (const QString& status : _statuses)
            args.emplace_back(status);
    }

    [[nodiscard]] int ParameterCount() const noexcept { return static_cast<int>(_statuses.size()); }

private:
    QString _statusColumn;
    QStringList _statuses;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
