#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/BatchDefaults.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/InsertType.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/detail/ReadyTask.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace Lumivast::Common::Sqlite::Utils::Batch {

//! Writes a stream of records with multi-row insert (or insert-or-replace) statements sized to a
//! parameter budget: Push buffers, a full batch is written at once, Flush writes the rest. Each
//! statement is one job on the connection; nothing here opens a transaction. Several tasks may
//! push while a batch is being written: each write takes its rows out of the buffer before it is
//! awaited, so rows pushed meanwhile go with the next batch. The writer must outlive the tasks it
//! hands out.
template <typename T>
class SqlStreamedInsert : public Streaming::IStreamedOperation<std::shared_ptr<T>>
{
public:
    using Item = std::shared_ptr<T>;
    //! Receives the failure of a batch statement and the rows of that statement (valid until the
    //! handler's task completes; copy rows to keep them). After it completes they are dropped.
    using FlushErrorHandler = std::function<QCoro::Task<>(std::exception_ptr ex, std::vector<Item>& errorElements)>;

    //! Maps T itself.
    SqlStreamedInsert(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection, InsertType insertType,
                      int maxParameterCount = BatchDefaults::MaxParameterCount,
                      FlushErrorHandler errorHandler = FlushErrorHandler())
        : SqlStreamedInsert(std::move(connection), insertType, std::type_identity<T>(), maxParameterCount,
                            std::move(errorHandler))
    {
    }

    //! Maps a base record type of T: the columns are those of TableType, read through it.
    template <typename TableType>
        requires std::derived_from<T, TableType>
    SqlStreamedInsert(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection, InsertType insertType,
                      std::type_identity<TableType>, int maxParameterCount = BatchDefaults::MaxParameterCount,
                      FlushErrorHandler errorHandler = FlushErrorHandler())
        : _connection(SimpleContracts::NotNull(std::move(connection)))
        , _mapping(Database::TableMapping::Get<TableType>())
        , _toTable([](const T* item) -> const void* { return static_cast<const TableType*>(item); })
        , _errorHandler(std::move(errorHandler))
    {
        _columns = insertType == InsertType::Insert ? _mapping->InsertColumns() : _mapping->InsertOrReplaceColumns();
        SimpleContracts::Requires(!_columns.empty(), QStringLiteral("Type ") + _mapping->MappedTypeName()
                                                         + QStringLiteral(" has no colums to insert!"));
        _parameterPerItem = static_cast<int>(_columns.size());
        _itemsPerBatch = std::max(maxParameterCount / _parameterPerItem, 1);
        _items.reserve(static_cast<std::size_t>(_itemsPerBatch));
        _insertQuery = BuildInsertQuery(*_mapping, _columns, insertType);
    }

    //! Buffers the record; when the batch is full, writes it (the task completes after the write).
    [[nodiscard]] QCoro::Task<> Push(Item item) override
    {
        if (!item)
            throw System::ArgumentNullException(QStringLiteral("item"));
        _items.push_back(std::move(item));
        if (static_cast<int>(_items.size()) >= _itemsPerBatch)
            return Flush();
        return detail::ReadyTask();
    }

    //! Writes the pending records as one statement; nothing when none is pending. A failure that
    //! reaches the caller leaves the records pending, ahead of those pushed since.
    [[nodiscard]] QCoro::Task<> Flush() override
    {
        if (_items.empty())
            co_return;
        // The batch leaves the buffer before the write is awaited: a push made meanwhile by
        // another task starts the next batch instead of being cleared with this one.
        std::vector<Item> batch;
        batch.swap(_items);
        _items.reserve(static_cast<std::size_t>(_itemsPerBatch));
        std::exception_ptr failure;
        try {
            QCoro::Task<> executed = ExecuteQuery(BuildInsertQuery(batch), batch);
            co_await std::move(executed);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            co_return;
        batch.insert(batch.end(), std::make_move_iterator(_items.begin()), std::make_move_iterator(_items.end()));
        _items = std::move(batch);
        std::rethrow_exception(failure);
    }

    //! The statement head: "insert[ or replace] into "T"("A","B") values".
    [[nodiscard]] static QString BuildInsertQuery(const Database::TableMapping& mapping,
                                                  const std::vector<const Database::TableMapping::Column*>& columns,
                                                  InsertType insertType)
    {
        QStringList names;
        for (const auto* column : columns)
            names << Database::SqlIdentifier::Quote(column->Name());
        return (insertType != InsertType::Insert ? QStringLiteral("insert or replace") : QStringLiteral("insert"))
            + QStringLiteral(" into ") + Database::SqlIdentifier::Quote(mapping.TableName()) + QLatin1Char('(')
            + names.join(QLatin1Char(',')) + QStringLiteral(") values");
    }

    //! The full statement for the pending records: the head, then "(?,?),(?,?)".
    [[nodiscard]] QString BuildInsertQuery() { return BuildInsertQuery(_items); }
    //! The full statement for these records.
    [[nodiscard]] QString BuildInsertQuery(const std::vector<Item>& items)
    {
        _builder.clear();
        _builder += QLatin1Char('(');
        for (int i = 0; i < _parameterPerItem; ++i)
            _builder += QStringLiteral("?,");
        _builder.chop(1);
        _builder += QStringLiteral("),");
        const QString group = _builder;
        _builder.clear();
        _builder.reserve(group.size() * static_cast<qsizetype>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i)
            _builder += group;
        _builder.chop(1);
        return _insertQuery + _builder;
    }

    //! The arguments of the pending records: record by record in push order, column by column.
    [[nodiscard]] std::vector<Database::SqlValue> CreateParameterArray() const { return CreateParameterArray(_items); }
    //! The arguments of these records.
    [[nodiscard]] std::vector<Database::SqlValue> CreateParameterArray(const std::vector<Item>& items) const
    {
        std::vector<Database::SqlValue> args;
        args.reserve(items.size() * _columns.size());
        for (const Item& item : items) {
            const void* record = _toTable(item.get());
            for (const auto* column : _columns)
                args.push_back(column->GetValue(record));
        }
        return args;
    }

    [[nodiscard]] int ItemsPerBatch() const noexcept { return _itemsPerBatch; }
    [[nodiscard]] int ParameterPerItem() const noexcept { return _parameterPerItem; }
    [[nodiscard]] std::size_t PendingCount() const noexcept { return _items.size(); }

protected:
    //! `items` must stay alive and unchanged until the task completes.
    [[nodiscard]] QCoro::Task<> ExecuteQuery(QString query, std::vector<Item>& items)
    {
        return _errorHandler ? ErrorCatchingQuery(std::move(query), items) : DirectExecuteQuery(std::move(query), items);
    }

    [[nodiscard]] QCoro::Task<> DirectExecuteQuery(QString query, const std::vector<Item>& items)
    {
        std::vector<Database::SqlValue> args = CreateParameterArray(items);
        QCoro::Task<int> executed = _connection->ExecuteAsync(std::move(query), std::move(args));
        co_await std::move(executed);
    }

    //! A failing statement goes to the error handler with its rows; only a failing handler fails
    //! the flush.
    [[nodiscard]] QCoro::Task<> ErrorCatchingQuery(QString query, std::vector<Item>& items)
    {
        std::exception_ptr failure;
        try {
            QCoro::Task<> executed = DirectExecuteQuery(std::move(query), items);
            co_await std::move(executed);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            QCoro::Task<> handled = _errorHandler(failure, items);
            co_await std::move(handled);
        }
    }

private:
    std::shared_ptr<Database::SQLiteAsyncConnectionExt> _connection;
    std::shared_ptr<const Database::TableMapping> _mapping;
    const void* (*_toTable)(const T*);
    std::vector<const Database::TableMapping::Column*> _columns;
    int _itemsPerBatch = 1;
    int _parameterPerItem = 0;
    std::vector<Item> _items;
    QString _insertQuery;
    FlushErrorHandler _errorHandler;
    QString _builder;
};

} // namespace Lumivast::Common::Sqlite::Utils::Batch
