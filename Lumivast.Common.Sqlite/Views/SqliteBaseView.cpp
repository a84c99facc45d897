/*
 * Replaces or removes a view by running SQL built from the name and select text that the subclass
 * supplies.
 */
#include "Lumivast.Common.Sqlite/Views/SqliteBaseView.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"

namespace Lumivast::Common::Sqlite::Views {

QCoro::Task<> SqliteBaseView::Create(Connection connection)
{
    // Awaited before the drop, so a failure here leaves the existing view untouched.
    QCoro::Task<QString> content = Content(connection);
    const QString select = co_await std::move(content);
    const QString statement = QStringLiteral("CREATE ") + (_tempView ? QStringLiteral("TEMP") : QString())
        + QStringLiteral(" VIEW ") + Database::SqlIdentifier::Quote(Name()) + QStringLiteral(" AS ") + select + QStringLiteral(";");
    QCoro::Task<> drop = Drop(connection);
    co_await std::move(drop);
    QCoro::Task<int> create = connection->ExecuteAsync(statement);
    (void)co_await std::move(create);
}

QCoro::Task<> SqliteBaseView::Drop(Connection connection)
{
    // IF EXISTS makes a missing view no error, which lets Create call this even the first time.
    QCoro::Task<int> drop = connection->ExecuteAsync(QStringLiteral("DROP VIEW IF EXISTS ") + Database::SqlIdentifier::Quote(Name())
                                                                + QStringLiteral(";"));
    (void)co_await std::move(drop);
}

} // namespace Lumivast::Common::Sqlite::Views
