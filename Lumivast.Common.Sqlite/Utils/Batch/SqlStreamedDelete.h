#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/BatchDefaults.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/detail/ReadyTask.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/Streaming/IKeyStreamedOperation.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <type_traits>
#include <vector>

namespace Lumivast::Common::Sqlite::Utils::Batch {

//! Deletes rows by primary key, one "in" list per statement: records or keys are buffered and
//! a full batch is deleted at once; Flush deletes the rest. A failing statement keeps its keys
//! pending, so the next flush sends them again. One producer at a time; the writer must outlive
//! the tasks it hands out.
template <typename T, typename TKey>
class SqlStreamedDelete : public Streaming::IStreamedOperation<std::shared_ptr<T>>,
                          public Streaming::IKeyStreamedOperation<TKey>
{
public:
    using Item = std::shared_ptr<T>;

    //! Maps T itself. A batch size below 1 deletes one key per statement.
    explicit SqlStreamedDelete(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection,
                               int batchSize = BatchDefaults::DeleteBatchSize)
        : SqlStreamedDelete(std::move(connection), std::type_identity<T>(), batchSize)
    {
    }

    //! Maps a base record type of T.
    template <typename TableType>
        requires std::derived_from<T, TableType>
    SqlStreamedDelete(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection, std::type_identity<TableType>,
                      int batchSize = BatchDefaults::DeleteBatchSize)
        : _connection(SimpleContracts::NotNull(std::move(connection)))
        , _mapping(Database::TableMapping::Get<TableType>())
        , _toTable([](const T* item) -> const void* { return static_cast<const TableType*>(item); })
        , _batchSize(batchSize)
    {
        if (!_mapping->PK())
            throw System::ArgumentNullException(QStringLiteral("Primary Key"));
        _deleteQuery = BuildDeleteQuery(*_mapping);
        _items.reserve(static_cast<std::size_t>(std::max(_batchSize, 1)));
    }

    //! Buffers the record's key.
    [[nodiscard]] QCoro::Task<> Push(Item item) override
    {
        if (!item)
            throw System::ArgumentNullException(QStringLiteral("item"));
        return PushKeyInternal(_mapping->PK()->GetValue(_toTable(item.get())));
    }
    //! Buffers the key.
    [[nodiscard]] QCoro::Task<> PushKey(TKey itemKey) override { return PushKeyInternal(Database::SqlValue(itemKey)); }

    //! Deletes the pending keys as one statement; nothing when none is pending.
    [[nodiscard]] QCoro::Task<> Flush() override
    {
        if (_items.empty())
            co_return;
        _builder.clear();
        for (std::size_t i = 0; i < _items.size(); ++i)
            _builder += QStringLiteral("?,");
        _builder.chop(1);
        _builder += QLatin1Char(')');
        std::vector<Database::SqlValue> args = _items;
        QCoro::Task<int> executed = _connection->ExecuteAsync(_deleteQuery + _builder, std::move(args));
        co_await std::move(executed);
        _items.clear();
    }

    //! "delete from "T" where "Id" in (".
    [[nodiscard]] static QString BuildDeleteQuery(const Database::TableMapping& mapping)
    {
        return QStringLiteral("delete from ") + Database::SqlIdentifier::Quote(mapping.TableName())
            + QStringLiteral(" where ") + Database::SqlIdentifier::Quote(mapping.PK()->Name()) + QStringLiteral(" in (");
    }

    [[nodiscard]] int BatchSize() const noexcept { return _batchSize; }
    [[nodiscard]] std::size_t PendingCount() const noexcept { return _items.size(); }

protected:
    [[nodiscard]] QCoro::Task<> PushKeyInternal(Database::SqlValue key)
    {
        _items.push_back(std::move(key));
        if (static_cast<int>(_items.size()) >= _batchSize)
            return Flush();
        return detail::ReadyTask();
    }

private:
    std::shared_ptr<Database::SQLiteAsyncConnectionExt> _connection;
    std::shared_ptr<const Database::TableMapping> _mapping;
    const void* (*_toTable)(const T*);
    int _batchSize;
    QString _deleteQuery;
    QString _builder;
    std::vector<Database::SqlValue> _items;
};

} // namespace Lumivast::Common::Sqlite::Utils::Batch
