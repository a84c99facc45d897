#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityManagement/UnsettledDeletions.h"
#include "Lumivast.EntityModel.Synchronization/Extensions/SynchronizableStatusConstrainsExtensions.h"
#include "Lumivast.EntityModel.Synchronization/ISynchronizableStatusConstraintsCollection.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/BatchDefaults.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! The writes of a synchronisation run that must never overwrite a local change made while the
//! run was under way: each is one statement whose condition on the row state is checked by the
//! database in the same step as the write, with every value bound.
//!
//! - `UpsertUnlessChanged`: inserts a downloaded row, or replaces the stored row only while it
//!   is unmodified (its status is the Unmodified one, "ok", or null). In the same transaction a
//!   live row whose deletion here the server has not settled becomes a deletion again
//!   (UnsettledDeletions::RestoreDeletions): a create that landed after its row's deletion does
//!   not bring the row back.
//! - `DeleteUnlessChanged`: deletes rows only while they are unmodified or marked for deletion;
//!   in the same transaction the server's report settles their unsettled deletions
//!   (UnsettledDeletions::ForgetReported).
//! - `ReplaceIfUnchanged`: writes the server's reply to an upload only while the stored row is
//!   still exactly as it was read before the upload.
//! - `UpdateSyncError`: writes the error text of a row and nothing else.
//!
//! T is a mapped record with a primary key and a mapped SyncStatus member. Stateless beyond its
//! connection, its status texts and whether it has made the table of unsettled deletions; use
//! from any number of tasks.
template <typename T>
class GuardedSyncWriter
{
public:
    using Connection = std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>;

    //! ArgumentNullException("connection"), ("statusConstraints"); SynchronizationSemanticException
    //! when the constraints lack an Unmodified or a Deletion status; InvalidOperationException
    //! when T has no primary key or no SyncStatus column.
    GuardedSyncWriter(Connection connection, const std::shared_ptr<ISynchronizableStatusConstraintsCollection>& statusConstraints)
        : _connection(std::move(connection))
        , _mapping(Common::Sqlite::Database::TableMapping::Get<T>())
    {
        using Extensions::SynchronizableStatusConstrainsExtensions;
        if (!_connection)
            throw Common::System::ArgumentNullException(QStringLiteral("connection"));
        if (!statusConstraints)
            throw Common::System::ArgumentNullException(QStringLiteral("statusConstraints"));
        const auto constraints = statusConstraints->template ConstraintsForSynchronizable<T>();
        _okStatus = SynchronizableStatusConstrainsExtensions::EnforceFirstStatusWithSemantics(
                        *constraints, SynchronizationSemantics::Unmodified)
                        .Identifier();
        _deleteStatus = SynchronizableStatusConstrainsExtensions::EnforceFirstStatusWithSemantics(
                            *constraints, SynchronizationSemantics::Deletion)
                            .Identifier();
        _pk = _mapping->PK();
        _status = _mapping->FindColumnWithPropertyName(QStringLiteral("SyncStatus"));
        _error = _mapping->FindColumnWithPropertyName(QStringLiteral("SyncError"));
        if (!_pk || !_status)
            throw Common::System::InvalidOperationException(
                QStringLiteral("%1 needs a primary key and a SyncStatus column for guarded writes").arg(_mapping->MappedTypeName()));
        _unsettled = std::make_unique<const UnsettledDeletions>(_connection);
    }

    //! Writes the rows in batches of at most 999 values, in one transaction with the restored
    //! deletions; answers how many rows were inserted or replaced (rows changed locally are left
    //! as they are and not counted).
    [[nodiscard]] QCoro::Task<int> UpsertUnlessChanged(std::vector<std::shared_ptr<T>> rows) const
    {
        QCoro::Task<void> ensured = EnsureTables();
        co_await std::move(ensured);
        // A savepoint, so that the writes may also run inside a transaction of the caller.
        QCoro::Task<int> transaction = _connection->SynchronousConnection()->RunLockedAsync(
            [statements = UpsertStatements(rows),
             restore = RestoreDeletionsStatement()](Common::Sqlite::Database::SQLiteConnection& connection) {
                int written = 0;
                connection.RunInTransaction([&] {
                    for (const auto& [sql, args] : statements)
                        written += connection.Execute(sql, args);
                    connection.Execute(restore.first, restore.second);
                });
                return written;
            });
        co_return co_await std::move(transaction);
    }
    //! Makes the tables the guarded writes use besides T's when they are missing; the upsert and
    //! the delete do it themselves, a caller that runs their statements does it first.
    [[nodiscard]] QCoro::Task<void> EnsureTables() const { return _unsettled->EnsureTables(); }
    //! The statement that follows the upserts in their transaction: the live rows whose
    //! deletion here is unsettled become deletions again.
    [[nodiscard]] UnsettledDeletions::Statement RestoreDeletionsStatement() const
    {
        return UnsettledDeletions::RestoreDeletions<T>(_okStatus, _deleteStatus);
    }
    //! The statements UpsertUnlessChanged runs for the rows, with their arguments, for a caller
    //! that runs several of them in one transaction (followed by RestoreDeletionsStatement).
    [[nodiscard]] std::vector<std::pair<QString, std::vector<Common::Sqlite::Database::SqlValue>>>
    UpsertStatements(const std::vector<std::shared_ptr<T>>& rows) const
    {
        const auto& columns = _mapping->InsertOrReplaceColumns();
        const std::size_t perStatement = RowsPerUpsert();
        std::vector<std::pair<QString, std::vector<Common::Sqlite::Database::SqlValue>>> statements;
        for (std::size_t start = 0; start < rows.size(); start += perStatement) {
            const std::size_t end = std::min(rows.size(), start + perStatement);
            std::vector<Common::Sqlite::Database::SqlValue> args;
            args.reserve((end - start) * columns.size() + 1);
            for (std::size_t i = start; i < end; ++i)
                for (const auto* column : columns)
                    args.push_back(column->GetValue(rows[i].get()));
            args.emplace_back(_okStatus);
            statements.emplace_back(UpsertSql(end - start), std::move(args));
        }
        return statements;
    }
    //! Rows per upsert statement within the 999-value budget.
    [[nodiscard]] std::size_t RowsPerUpsert() const
    {
        return std::max<std::size_t>(
            std::size_t(Common::Sqlite::Utils::Batch::BatchDefaults::MaxParameterCount - 1) / _mapping->InsertOrReplaceColumns().size(), 1);
    }
    [[nodiscard]] QCoro::Task<bool> UpsertUnlessChanged(std::shared_ptr<T> row) const
    {
        std::vector<std::shared_ptr<T>> rows;
        rows.push_back(std::move(row));
        QCoro::Task<int> upserted = UpsertUnlessChanged(std::move(rows));
        co_return co_await std::move(upserted) == 1;
    }

    //! Deletes the rows with these keys that are unmodified or marked for deletion, in batches,
    //! each in one transaction with the settling of their unsettled deletions; answers how many
    //! were deleted.
    template <typename Key>
    [[nodiscard]] QCoro::Task<int> DeleteUnlessChanged(std::vector<Key> keys) const
    {
        const std::size_t perStatement = std::size_t(Common::Sqlite::Utils::Batch::BatchDefaults::DeleteBatchSize - 2);
        if (keys.empty())
            co_return 0;
        QCoro::Task<void> ensured = EnsureTables();
        co_await std::move(ensured);
        int deleted = 0;
        for (std::size_t start = 0; start < keys.size(); start += perStatement) {
            const std::size_t end = std::min(keys.size(), start + perStatement);
            std::vector<Common::Sqlite::Database::SqlValue> args;
            args.reserve(end - start + 2);
            for (std::size_t i = start; i < end; ++i)
                args.emplace_back(keys[i]);
            args.emplace_back(_okStatus);
            args.emplace_back(_deleteStatus);
            QCoro::Task<int> batch = _connection->SynchronousConnection()->RunLockedAsync(
                [forget = UnsettledDeletions::ForgetReported<T>(keys, start, end, _deleteStatus),
                 remove = std::pair(DeleteSql(end - start), std::move(args))](Common::Sqlite::Database::SQLiteConnection& connection) {
                    int count = 0;
                    connection.RunInTransaction([&] {
                        // Settled first: it looks at the rows that are deletions here before they go.
                        connection.Execute(forget.first, forget.second);
                        count = connection.Execute(remove.first, remove.second);
                    });
                    return count;
                });
            deleted += co_await std::move(batch);
        }
        co_return deleted;
    }

    //! Writes `replacement` over the row with the key of `asRead` only if every column of the
    //! stored row still equals `asRead`; false when the row changed meanwhile (or is gone).
    [[nodiscard]] QCoro::Task<bool> ReplaceIfUnchanged(std::shared_ptr<const T> asRead, std::shared_ptr<T> replacement) const
    {
        if (!asRead)
            throw Common::System::ArgumentNullException(QStringLiteral("asRead"));
        if (!replacement)
            throw Common::System::ArgumentNullException(QStringLiteral("replacement"));
        const auto& setColumns = _mapping->UpdateColumns();
        std::vector<Common::Sqlite::Database::SqlValue> args;
        for (const auto* column : setColumns)
            args.push_back(column->GetValue(replacement.get()));
        args.push_back(_pk->GetValue(asRead.get()));
        for (const auto& column : _mapping->Columns())
            if (&column != _pk)
                args.push_back(column.GetValue(asRead.get()));
        QCoro::Task<int> statement = _connection->ExecuteAsync(CompareAndSetSql(), std::move(args));
        const int changed = co_await std::move(statement);
        co_return changed == 1;
    }

    //! Sets SyncError of the row with the key to the text (null clears it); nothing else changes.
    template <typename Key>
    [[nodiscard]] QCoro::Task<bool> UpdateSyncError(Key key, QString syncError) const
    {
        if (!_error)
            throw Common::System::InvalidOperationException(
                QStringLiteral("%1 has no SyncError column").arg(_mapping->MappedTypeName()));
        const QString sql = QStringLiteral("update %1 set %2 = ? where %3 = ?")
                                .arg(Table(), Quoted(*_error), Quoted(*_pk));
        std::vector<Common::Sqlite::Database::SqlValue> args;
        args.emplace_back(std::move(syncError));
        args.emplace_back(std::move(key));
        QCoro::Task<int> statement = _connection->ExecuteAsync(sql, std::move(args));
        const int changed = co_await std::move(statement);
        co_return changed == 1;
    }

private:
    using Column = Common::Sqlite::Database::TableMapping::Column;

    [[nodiscard]] static QString Quoted(const Column& column)
    {
        return Common::Sqlite::Database::SqlIdentifier::Quote(column.Name());
    }
    [[nodiscard]] QString Table() const { return Common::Sqlite::Database::SqlIdentifier::Quote(_mapping->TableName()); }
    [[nodiscard]] QString UnmodifiedCondition(const QString& prefix) const
    {
        return QStringLiteral("(%1%2 is null or %1%2 = ?)").arg(prefix, Quoted(*_status));
    }

    [[nodiscard]] QString UpsertSql(std::size_t rowCount) const
    {
        QStringList names;
        QStringList assignments;
        for (const auto* column : _mapping->InsertOrReplaceColumns()) {
            names << Quoted(*column);
            if (column != _pk)
                assignments << QStringLiteral("%1 = excluded.%1").arg(Quoted(*column));
        }
        const QString row = QStringLiteral("(") + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        const QString values = QStringList(qsizetype(rowCount), row).join(QLatin1Char(','));
        const QString update = assignments.isEmpty() ? QStringLiteral("do nothing")
                                                     : QStringLiteral("do update set %1 where %2")
                                                           .arg(assignments.join(QStringLiteral(", ")),
                                                                UnmodifiedCondition(Table() + QLatin1Char('.')));
        return QStringLiteral("insert into %1(%2) values %3 on conflict(%4) %5")
            .arg(Table(), names.join(QLatin1Char(',')), values, Quoted(*_pk), update);
    }

    [[nodiscard]] QString DeleteSql(std::size_t keyCount) const
    {
        const QString keys = QStringList(qsizetype(keyCount), QStringLiteral("?")).join(QLatin1Char(','));
        return QStringLiteral("delete from %1 where %2 in (%3) and %4 in (?, ?)")
            .arg(Table(), Quoted(*_pk), keys, Quoted(*_status));
    }

    [[nodiscard]] QString CompareAndSetSql() const
    {
        QStringList assignments;
        for (const auto* column : _mapping->UpdateColumns())
            assignments << QStringLiteral("%1 = ?").arg(Quoted(*column));
        QStringList unchanged;
        for (const auto& column : _mapping->Columns())
            if (&column != _pk)
                unchanged << QStringLiteral("%1 is ?").arg(Quoted(column));
        QString sql = QStringLiteral("update %1 set %2 where %3 = ?").arg(Table(), assignments.join(QStringLiteral(", ")), Quoted(*_pk));
        if (!unchanged.isEmpty())
            sql += QStringLiteral(" and ") + unchanged.join(QStringLiteral(" and "));
        return sql;
    }

    Connection _connection;
    std::unique_ptr<const UnsettledDeletions> _unsettled;
    std::shared_ptr<const Common::Sqlite::Database::TableMapping> _mapping;
    const Column* _pk = nullptr;
    const Column* _status = nullptr;
    const Column* _error = nullptr;
    QString _okStatus;
    QString _deleteStatus;
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement
