#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/CreationMark.h"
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
#include <vector>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! The marks of creates sent for local rows (the table of Models::Database::SentCreation in the
//! user's database): the insertion upload marks a row before its POST goes out, and a local
//! deletion of a pending insertion asks whether its create was sent. Each write is one statement
//! with bound values. The user schema makes the table (an older one gains its missing columns);
//! each instance also makes it on first use, for a database of another schema. Older builds
//! ignore the table and the columns they do not know. Usable from any task.
class SentCreations
{
public:
    using Connection = std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>;

    explicit SentCreations(Connection connection) : _connection(Common::SimpleContracts::NotNull(std::move(connection))) {}

    //! Marks the row as sent when it is stored with `insertStatus`, in the same statement as the
    //! check; not marked when it is not (it was deleted locally meanwhile). `bodyHash`, the
    //! fingerprint of the create about to be sent, is kept only by the row's first mark: a retry
    //! leaves the first create's fingerprint in place, so it still tells whether the row changed
    //! here since the server may have stored it.
    template <typename T>
    [[nodiscard]] QCoro::Task<CreationMark> MarkIfPending(const T& row, QString insertStatus, QString bodyHash = {}) const
    {
        using Common::Sqlite::Database::SqlValue;
        QCoro::Task<void> ensured = EnsureTable();
        co_await std::move(ensured);
        const auto mapping = Common::Sqlite::Database::TableMapping::Get<T>();
        // Only this row's upload writes its mark, so the mark read here is the one the insert
        // below finds.
        QCoro::Task<std::vector<std::shared_ptr<Models::Database::SentCreation>>> read =
            _connection->template QueryAsync<Models::Database::SentCreation>(
                QStringLiteral("select * from %1 where %2 = ?").arg(Table(), Quote(QStringLiteral("RowId"))), {SqlValue(row.Id)});
        const auto earlier = co_await std::move(read);
        const QString sql =
            QStringLiteral("insert into %1(%2,%3,%4) select ?,?,? where exists (select 1 from %5 where %6 = ? and %7 = ?) "
                           "on conflict(%2) do update set %3 = excluded.%3")
                .arg(Table(), Quote(QStringLiteral("RowId")), Quote(QStringLiteral("TableName")),
                     Quote(QStringLiteral("FirstBodyHash")), Quote(mapping->TableName()), Quote(mapping->PK()->Name()),
                     StatusColumn(*mapping));
        QCoro::Task<int> marked = _connection->ExecuteAsync(
            sql, {SqlValue(row.Id), mapping->TableName(), bodyHash.isEmpty() ? SqlValue() : SqlValue(bodyHash),
                  mapping->PK()->GetValue(&row), std::move(insertStatus)});
        CreationMark mark;
        mark.Marked = co_await std::move(marked) > 0;
        mark.SentBefore = !earlier.empty();
        mark.FirstBodyHash = earlier.empty() ? std::move(bodyHash) : earlier.front()->FirstBodyHash;
        co_return mark;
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
