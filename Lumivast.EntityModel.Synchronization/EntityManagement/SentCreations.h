#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Database/SentCreation.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <atomic>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! The marks of creates sent for local rows (the table of Models::Database::SentCreation in the
//! user's database): the insertion upload marks a row before its POST goes out, and a local
//! deletion of a pending insertion asks whether its create was sent. Each operation is one
//! statement with bound values. The table is made on first use by each instance (created when
//! missing), so databases of every schema version get it without a migration step and older
//! builds simply ignore it. Usable from any task.
class SentCreations
{
public:
    using Connection = std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>;

    explicit SentCreations(Connection connection) : _connection(Common::SimpleContracts::NotNull(std::move(connection))) {}

    //! Marks the row as sent when it is stored with `insertStatus`, in the same statement as the
    //! check; false, and no mark, when it is not (it was deleted locally meanwhile).
    template <typename T>
    [[nodiscard]] QCoro::Task<bool> MarkIfPending(const T& row, QString insertStatus) const
    {
        QCoro::Task<void> ensured = EnsureTable();
        co_await std::move(ensured);
        const auto mapping = Common::Sqlite::Database::TableMapping::Get<T>();
        const QString sql = QStringLiteral("insert or replace into %1(%2,%3) select ?,? where exists (select 1 from %4 where %5 = ? and %6 = ?)")
                                .arg(Table(), Quote(QStringLiteral("RowId")), Quote(QStringLiteral("TableName")),
                                     Quote(mapping->TableName()), Quote(mapping->PK()->Name()), StatusColumn(*mapping));
        QCoro::Task<int> marked = _connection->ExecuteAsync(
            sql, {Common::Sqlite::Database::SqlValue(row.Id), mapping->TableName(), mapping->PK()->GetValue(&row), insertStatus});
        co_return co_await std::move(marked) > 0;
    }

    //! Whether a create was sent for the row with the key in the table of T.
    template <typename T>
    [[nodiscard]] QCoro::Task<bool> WasSent(QUuid id) const
    {
        QCoro::Task<void> ensured = EnsureTable();
        co_await std::move(ensured);
        const QString sql = QStringLiteral("select count(*) from %1 where %2 = ? and %3 = ?")
                                .arg(Table(), Quote(QStringLiteral("RowId")), Quote(QStringLiteral("TableName")));
        QCoro::Task<int> found = _connection->template ExecuteScalarAsync<int>(
            sql, {Common::Sqlite::Database::SqlValue(id), Common::Sqlite::Database::TableMapping::Get<T>()->TableName()});
        co_return co_await std::move(found) > 0;
    }

    //! Forgets the marks of rows of T that are no longer stored with `insertStatus`: confirmed,
    //! turned into deletions, or gone.
    template <typename T>
    [[nodiscard]] QCoro::Task<void> ForgetSettled(QString insertStatus) const
    {
        QCoro::Task<void> ensured = EnsureTable();
        co_await std::move(ensured);
        const auto mapping = Common::Sqlite::Database::TableMapping::Get<T>();
        const QString sql = QStringLiteral("delete from %1 where %2 = ? and %3 not in (select %4 from %5 where %6 = ?)")
                                .arg(Table(), Quote(QStringLiteral("TableName")), Quote(QStringLiteral("RowId")),
                                     Quote(mapping->PK()->Name()), Quote(mapping->TableName()), StatusColumn(*mapping));
        QCoro::Task<int> forgotten = _connection->ExecuteAsync(sql, {mapping->TableName(), insertStatus});
        co_await std::move(forgotten);
    }

private:
    [[nodiscard]] QCoro::Task<void> EnsureTable() const
    {
        if (_tableReady)
            co_return;
        QCoro::Task<Common::Sqlite::Database::CreateTablesResult> created =
            _connection->template CreateTableAsync<Models::Database::SentCreation>();
        (void)co_await std::move(created);
        _tableReady = true;
    }

    [[nodiscard]] static QString Quote(const QString& name) { return Common::Sqlite::Database::SqlIdentifier::Quote(name); }
    [[nodiscard]] static QString Table()
    {
        return Quote(Common::Sqlite::Database::TableMapping::Get<Models::Database::SentCreation>()->TableName());
    }
    [[nodiscard]] static QString StatusColumn(const Common::Sqlite::Database::TableMapping& mapping)
    {
        const auto* status = mapping.FindColumnWithPropertyName(QStringLiteral("SyncStatus"));
        if (!status)
            throw Common::System::NotSupportedException(QStringLiteral("%1 has no column SyncStatus.").arg(mapping.MappedTypeName()));
        return Quote(status->Name());
    }

    Connection _connection;
    //! Another task may make the table at the same time; making it twice is harmless.
    mutable std::atomic<bool> _tableReady = false;
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement
