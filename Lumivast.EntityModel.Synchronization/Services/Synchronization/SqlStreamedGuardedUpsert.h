#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/BatchDefaults.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IStoreFailureCounter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IUploadReplyWriter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncWriteGuard.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The download's writer of server rows: multi-row "insert ... on conflict(Id) do update" sized
//! to a parameter budget, where an existing row is replaced only while the guard allows it (its
//! status is NULL or "ok"), so a local edit made while the run goes on is never overwritten.
//! A batch whose statement fails is written again row by row; a row that fails there too is
//! handed to the row-failure handler and counted, and the push or flush still succeeds.
//!
//! Push buffers; once `rowsPerTransaction` rows are buffered they are written at once, as
//! statements of up to the parameter budget inside one transaction (one job on the connection);
//! Flush writes the rest. It also makes the upload workers' conditional writes (a reply over the
//! row as uploaded, a SyncError alone), which need the columns "Version", "SyncStatus" and
//! "SyncError". One producer at a time; the writer must outlive its tasks.
template <typename T>
class SqlStreamedGuardedUpsert final : public Common::Streaming::IStreamedOperation<std::shared_ptr<T>>,
                                       public IStoreFailureCounter,
                                       public IUploadReplyWriter<T>
{
public:
    using Item = std::shared_ptr<T>;
    //! Receives a row that could not be stored and the failure of its own statement.
    using RowFailureHandler = std::function<void(const Item& row, std::exception_ptr failure)>;

    SqlStreamedGuardedUpsert(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                             SyncWriteGuard guard, RowFailureHandler rowFailed = RowFailureHandler(),
                             int maxParameterCount = Common::Sqlite::Utils::Batch::BatchDefaults::MaxParameterCount,
                             int rowsPerTransaction = SyncTuning::UpsertRowsPerTransaction)
        : _connection(Common::SimpleContracts::NotNull(std::move(connection)))
        , _mapping(Common::Sqlite::Database::TableMapping::Get<T>())
        , _guard(std::move(guard))
        , _rowFailed(std::move(rowFailed))
    {
        if (!_mapping->PK())
            throw Common::System::ArgumentNullException(QStringLiteral("Primary Key"));
        _columns = _mapping->InsertOrReplaceColumns();
        Common::SimpleContracts::Requires(!_columns.empty(), QStringLiteral("Type ") + _mapping->MappedTypeName()
                                                                 + QStringLiteral(" has no colums to insert!"));
        const int perItem = static_cast<int>(_columns.size());
        _itemsPerBatch = std::max((maxParameterCount - _guard.ParameterCount()) / perItem, 1);
        _itemsPerFlush = std::max(rowsPerTransaction, _itemsPerBatch);
        _items.reserve(static_cast<std::size_t>(_itemsPerFlush));
        BuildStatementParts();
    }

    [[nodiscard]] QCoro::Task<> Push(Item item) override
    {
        if (!item)
            throw Common::System::ArgumentNullException(QStringLiteral("item"));
        _items.push_back(std::move(item));
        if (static_cast<int>(_items.size()) >= _itemsPerFlush)
            return Flush();
        return Ready();
    }

    [[nodiscard]] QCoro::Task<> Flush() override
    {
        if (_items.empty())
            co_return;
        std::vector<Item> batch;
        batch.swap(_items);
        _items.reserve(static_cast<std::size_t>(_itemsPerFlush));
        std::exception_ptr failure;
        try {
            QCoro::Task<void> written = WriteAll(batch);
            co_await std::move(written);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure || batch.size() == 1) {
            if (failure)
                Dropped(batch.front(), failure);
            co_return;
        }
        // The batch's own failure is not recorded: only rows that fail alone are.
        for (const Item& row : batch) {
            std::exception_ptr rowFailure;
            try {
                QCoro::Task<int> written = Write(&row, 1);
                co_await std::move(written);
            } catch (...) {
                rowFailure = std::current_exception();
            }
            if (rowFailure)
                Dropped(row, rowFailure);
        }
    }

    [[nodiscard]] std::int32_t StoreFailures() const override { return _failures; }

    [[nodiscard]] QCoro::Task<void> StoreUploadReply(Item reply, Item uploaded, QString insertStatus,
                                                     QString updateStatus) override
    {
        using Common::Sqlite::Database::SqlIdentifier;
        using Common::Sqlite::Database::SqlValue;
        if (!reply || !uploaded)
            throw Common::System::ArgumentNullException(reply ? QStringLiteral("uploaded") : QStringLiteral("reply"));
        const QString table = SqlIdentifier::Quote(_mapping->TableName());
        const QString key = SqlIdentifier::Quote(_mapping->PK()->Name());
        QStringList sets;
        QStringList unchanged;
        std::vector<SqlValue> args;
        std::vector<SqlValue> expected;
        for (const auto* column : _columns) {
            if (column->IsPK())
                continue;
            const QString name = SqlIdentifier::Quote(column->Name());
            sets << name + QStringLiteral("=?");
            args.push_back(column->GetValue(reply.get()));
            unchanged << name + QStringLiteral(" is ?");
            expected.push_back(column->GetValue(uploaded.get()));
        }
        args.push_back(_mapping->PK()->GetValue(uploaded.get()));
        args.insert(args.end(), expected.begin(), expected.end());
        QString replace = QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(QLatin1Char(','))
            + QStringLiteral(" where ") + key + QStringLiteral("=?");
        if (!unchanged.isEmpty())
            replace += QStringLiteral(" and ") + unchanged.join(QStringLiteral(" and "));
        QCoro::Task<int> replaced = _connection->ExecuteAsync(std::move(replace), std::move(args));
        if (co_await std::move(replaced) > 0)
            co_return;
        // Changed locally since the upload read it: keep the local data, take the server's version.
        const QString version = SqlIdentifier::Quote(RequireColumn("Version")->Name());
        const QString status = SqlIdentifier::Quote(RequireColumn("SyncStatus")->Name());
        QString keep = QStringLiteral("update ") + table + QStringLiteral(" set ") + version + QStringLiteral("=?,")
            + status + QStringLiteral("=case when ") + status + QStringLiteral("=? then ? else ") + status
            + QStringLiteral(" end where ") + key + QStringLiteral("=?");
        std::vector<SqlValue> keepArgs = {RequireColumn("Version")->GetValue(reply.get()), SqlValue(insertStatus),
                                          SqlValue(updateStatus), _mapping->PK()->GetValue(uploaded.get())};
        QCoro::Task<int> kept = _connection->ExecuteAsync(std::move(keep), std::move(keepArgs));
        co_await std::move(kept);
    }

    [[nodiscard]] QCoro::Task<void> DeleteUploaded(Item uploaded) override
    {
        using Common::Sqlite::Database::SqlIdentifier;
        if (!uploaded)
            throw Common::System::ArgumentNullException(QStringLiteral("uploaded"));
        const auto* status = RequireColumn("SyncStatus");
        QString sql = QStringLiteral("delete from ") + SqlIdentifier::Quote(_mapping->TableName())
            + QStringLiteral(" where ") + SqlIdentifier::Quote(_mapping->PK()->Name()) + QStringLiteral("=? and ")
            + SqlIdentifier::Quote(status->Name()) + QStringLiteral(" is ?");
        QCoro::Task<int> deleted = _connection->ExecuteAsync(
            std::move(sql), {_mapping->PK()->GetValue(uploaded.get()), status->GetValue(uploaded.get())});
        co_await std::move(deleted);
    }

    [[nodiscard]] QCoro::Task<void> StoreSyncError(Item row) override
    {
        using Common::Sqlite::Database::SqlIdentifier;
        if (!row)
            throw Common::System::ArgumentNullException(QStringLiteral("row"));
        const auto* error = RequireColumn("SyncError");
        QString sql = QStringLiteral("update ") + SqlIdentifier::Quote(_mapping->TableName()) + QStringLiteral(" set ")
            + SqlIdentifier::Quote(error->Name()) + QStringLiteral("=? where ")
            + SqlIdentifier::Quote(_mapping->PK()->Name()) + QStringLiteral("=?");
        QCoro::Task<int> written =
            _connection->ExecuteAsync(std::move(sql), {error->GetValue(row.get()), _mapping->PK()->GetValue(row.get())});
        co_await std::move(written);
    }
    [[nodiscard]] int ItemsPerBatch() const noexcept { return _itemsPerBatch; }

    //! The statement for `rows` rows.
    [[nodiscard]] QString Statement(std::size_t rows) const
    {
        QString sql;
        sql.reserve(_head.size() + qsizetype(rows) * (_group.size() + 1) + _tail.size());
        sql += _head;
        for (std::size_t i = 0; i < rows; ++i) {
            if (i > 0)
                sql += QLatin1Char(',');
            sql += _group;
        }
        return sql + _tail;
    }

private:
    static QCoro::Task<> Ready() { co_return; }

    [[nodiscard]] const Common::Sqlite::Database::TableMapping::Column* RequireColumn(const char* property) const
    {
        const auto* column = _mapping->FindColumnWithPropertyName(QString::fromLatin1(property));
        if (!column)
            throw Common::System::NotSupportedException(
                QStringLiteral("%1 has no column %2.").arg(_mapping->MappedTypeName(), QString::fromLatin1(property)));
        return column;
    }

    void BuildStatementParts()
    {
        using Common::Sqlite::Database::SqlIdentifier;
        const QString table = SqlIdentifier::Quote(_mapping->TableName());
        QStringList names;
        QStringList updates;
        for (const auto* column : _columns) {
            const QString name = SqlIdentifier::Quote(column->Name());
            names << name;
            if (!column->IsPK())
                updates << name + QStringLiteral("=excluded.") + name;
        }
        _head = QStringLiteral("insert into ") + table + QLatin1Char('(') + names.join(QLatin1Char(','))
            + QStringLiteral(") values ");
        _group = QLatin1Char('(') + QStringList(qsizetype(_columns.size()), QStringLiteral("?")).join(QLatin1Char(','))
            + QLatin1Char(')');
        _tail = QStringLiteral(" on conflict(") + SqlIdentifier::Quote(_mapping->PK()->Name()) + QStringLiteral(") ");
        _guarded = !updates.isEmpty();
        _tail += updates.isEmpty() ? QStringLiteral("do nothing")
                                   : QStringLiteral("do update set ") + updates.join(QLatin1Char(','))
                                         + QStringLiteral(" where ") + _guard.Condition(_mapping->TableName());
    }

    //! The rows as statements of the parameter budget, in one transaction when there are several.
    [[nodiscard]] QCoro::Task<void> WriteAll(const std::vector<Item>& rows)
    {
        if (rows.size() <= static_cast<std::size_t>(_itemsPerBatch)) {
            QCoro::Task<int> written = Write(rows.data(), rows.size());
            co_await std::move(written);
            co_return;
        }
        std::vector<std::pair<QString, std::vector<Common::Sqlite::Database::SqlValue>>> statements;
        for (std::size_t at = 0; at < rows.size(); at += static_cast<std::size_t>(_itemsPerBatch)) {
            const std::size_t count = std::min(rows.size() - at, static_cast<std::size_t>(_itemsPerBatch));
            statements.emplace_back(Statement(count), Arguments(rows.data() + at, count));
        }
        QCoro::Task<> written = _connection->RunInTransactionAsync(
            [statements = std::move(statements)](Common::Sqlite::Database::SQLiteConnection& connection) {
                for (const auto& [sql, args] : statements)
                    connection.Execute(sql, args);
            });
        co_await std::move(written);
    }

    [[nodiscard]] QCoro::Task<int> Write(const Item* rows, std::size_t count)
    {
        return _connection->ExecuteAsync(Statement(count), Arguments(rows, count));
    }

    [[nodiscard]] std::vector<Common::Sqlite::Database::SqlValue> Arguments(const Item* rows, std::size_t count) const
    {
        std::vector<Common::Sqlite::Database::SqlValue> args;
        args.reserve(count * _columns.size() + std::size_t(_guard.ParameterCount()));
        for (std::size_t i = 0; i < count; ++i)
            for (const auto* column : _columns)
                args.push_back(column->GetValue(rows[i].get()));
        if (_guarded)
            _guard.AppendArguments(args);
        return args;
    }

    void Dropped(const Item& row, std::exception_ptr failure)
    {
        ++_failures;
        if (_rowFailed)
            _rowFailed(row, std::move(failure));
    }

    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
    std::shared_ptr<const Common::Sqlite::Database::TableMapping> _mapping;
    SyncWriteGuard _guard;
    RowFailureHandler _rowFailed;
    std::vector<const Common::Sqlite::Database::TableMapping::Column*> _columns;
    int _itemsPerBatch = 1;
    int _itemsPerFlush = 1;
    std::vector<Item> _items;
    QString _head;
    QString _group;
    QString _tail;
    bool _guarded = false;
    std::int32_t _failures = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
