/*
 * Turns a stream of records into "delete" statements that match on several key columns. Push reads
 * a record's key values into one flat parameter list and counts the record; when the count reaches
 * the batch size it hands over to Flush, which writes one bracketed group per record and runs the
 * statement on the connection. The list and the counter describe the same pending records and are
 * reset together after success. The last, partly filled batch is written only when the caller
 * calls Flush.
 */
#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/BatchDefaults.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/detail/ReadyTask.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace Lumivast::Common::Sqlite::Utils::Batch {

//! Deletes records by a primary key over several columns: "("A"=? and "B"=?)or(...)", as many
//! records per statement as the parameter budget holds. A failing statement keeps its records
//! pending. One producer at a time; the writer must outlive the tasks it hands out.
template <typename T>
class SqlStreamedDeleteCompositePrimaryKey : public Streaming::IStreamedOperation<std::shared_ptr<T>>
{
public:
    using Item = std::shared_ptr<T>;

    explicit SqlStreamedDeleteCompositePrimaryKey(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection,
                                                  int maxParameterCount = BatchDefaults::MaxParameterCount)
        : SqlStreamedDeleteCompositePrimaryKey(std::move(connection), std::type_identity<T>(), maxParameterCount)
    {
    }

    //! Maps a base record type of T.
    template <typename TableType>
        requires std::derived_from<T, TableType>
    SqlStreamedDeleteCompositePrimaryKey(std::shared_ptr<Database::SQLiteAsyncConnectionExt> connection,
                                         std::type_identity<TableType>,
                                         int maxParameterCount = BatchDefaults::MaxParameterCount)
        : _connection(SimpleContracts::NotNull(std::move(connection)))
        , _mapping(Database::TableMapping::Get<TableType>())
        , _toTable([](const T* item) -> const void* { return static_cast<const TableType*>(item); })
    {
        // Keeps the key columns in mapping order. Push and Flush both walk this list, so the
        // values and the "?" marks line up.
        for (const auto& column : _mapping->Columns()) {
            if (column.IsPK())
                _primaryKeys.push_back(&column);
        }
        SimpleContracts::Requires(_primaryKeys.size() >= 2, QStringLiteral("Need multiple Primary Keys!"));
        // Whole records only: with a budget of 999, two key columns give 499 records (998
        // parameters) and three give 333. A budget smaller than the key still gives one record per
        // statement.
        _batchSize = std::max(maxParameterCount / static_cast<int>(_primaryKeys.size()), 1);
        _deleteQuery = BuildDeleteQuery(*_mapping);
        _parameter.reserve(_primaryKeys.size() * static_cast<std::size_t>(_batchSize));
    }

    //! Buffers the record's key values; a full batch is deleted at once.
    [[nodiscard]] QCoro::Task<> Push(Item item) override
    {
        if (!item)
            throw System::ArgumentNullException(QStringLiteral("item"));
        // The record must be converted to the mapped type before its address is read as untyped
        // memory, because a base part can lie at another address than the whole object.
        const void* record = _toTable(item.get());
        for (const auto* key : _primaryKeys)
            _parameter.push_back(key->GetValue(record));
        ++_itemCount;
        if (_itemCount >= _batchSize)
            return Flush();
        return detail::ReadyTask();
    }

    //! Deletes the pending records as one statement; nothing when none is pending.
    [[nodiscard]] QCoro::Task<> Flush() override
    {
        if (_itemCount == 0)
            co_return;
        // With keys A and B and two pending records the finished text is ("A"=? and "B"=?)or("A"=?
        // and "B"=?).
        _builder.clear();
        _builder += QLatin1Char('(');
        for (const auto* key : _primaryKeys)
            _builder += Database::SqlIdentifier::Quote(key->Name()) + QStringLiteral("=? and ");
        // Drops the last " and ", which is five characters long.
        _builder.chop(5);
        _builder += QStringLiteral(")or");
        const QString group = _builder;
        _builder.clear();
        for (int i = 0; i < _itemCount; ++i)
            _builder += group;
        // Drops the "or" after the last group.
        _builder.chop(2);
        // A copy goes to the connection, so the pending values are still here if the statement
        // fails.
        std::vector<Database::SqlValue> args = _parameter;
        QCoro::Task<int> executed = _connection->ExecuteAsync(_deleteQuery + _builder, std::move(args));
        co_await std::move(executed);
        // Reached only after the delete has succeeded; an exception from the await skips both
        // resets.
        _parameter.clear();
        _itemCount = 0;
    }

    //! "delete from "T" where ".
    [[nodiscard]] static QString BuildDeleteQuery(const Database::TableMapping& mapping)
    {
        return QStringLiteral("delete from ") + Database::SqlIdentifier::Quote(mapping.TableName())
            + QStringLiteral(" where ");
    }

    [[nodiscard]] int BatchSize() const noexcept { return _batchSize; }
    [[nodiscard]] int PendingCount() const noexcept { return _itemCount; }

private:
    std::shared_ptr<Database::SQLiteAsyncConnectionExt> _connection;
    std::shared_ptr<const Database::TableMapping> _mapping;
    const void* (*_toTable)(const T*);
    int _batchSize = 1;
    // Points into the columns of _mapping, which is held alongside for that reason.
    std::vector<const Database::TableMapping::Column*> _primaryKeys;
    QString _deleteQuery;
    QString _builder;
    // Holds _itemCount times the number of key columns values, record after record.
    std::vector<Database::SqlValue> _parameter;
    int _itemCount = 0;
};

} // namespace Lumivast::Common::Sqlite::Utils::Batch
