#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"
#include "Lumivast.Common.Sqlite/Utils/Batch/BatchDefaults.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IStreamedEntityDeleter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncWriteGuard.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The entity deleter of a run: keys are buffered and deleted with one "in" list per statement
//! (a full batch at once, the rest at Flush). With a guard, only rows the guard allows are
//! deleted (status NULL, "ok" or "delete"), so a row the technician changed while the run went on
//! survives a deletion the server reported. A failing statement keeps its keys pending, so the
//! next flush sends them again. A key without a row deletes nothing. One producer at a time; the
//! deleter must outlive its tasks.
template <typename T>
class SqlStreamedEntityDeleter final : public Implementations::TaskFunction::IStreamedEntityDeleter<T>
{
public:
    using Item = std::shared_ptr<T>;

    SqlStreamedEntityDeleter(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection,
                             int batchSize = Common::Sqlite::Utils::Batch::BatchDefaults::DeleteBatchSize,
                             std::optional<SyncWriteGuard> guard = std::nullopt)
        : _connection(Common::SimpleContracts::NotNull(std::move(connection)))
        , _mapping(Common::Sqlite::Database::TableMapping::Get<T>())
        , _guard(std::move(guard))
        , _batchSize(std::max(batchSize, 1))
    {
        if (!_mapping->PK())
            throw Common::System::ArgumentNullException(QStringLiteral("Primary Key"));
        // The guard's own parameters share the statement's budget.
        if (_guard)
            _batchSize = std::max(std::min(_batchSize, Common::Sqlite::Utils::Batch::BatchDefaults::MaxParameterCount
                                                           - _guard->ParameterCount()),
                                  1);
        _keys.reserve(static_cast<std::size_t>(_batchSize));
    }

    [[nodiscard]] QCoro::Task<> Push(Item item) override
    {
        if (!item)
            throw Common::System::ArgumentNullException(QStringLiteral("item"));
        return Buffer(_mapping->PK()->GetValue(item.get()));
    }
    [[nodiscard]] QCoro::Task<> PushKey(QUuid itemKey) override { return Buffer(Common::Sqlite::Database::SqlValue(itemKey)); }

    [[nodiscard]] QCoro::Task<> Flush() override
    {
        if (_keys.empty())
            co_return;
        std::vector<Common::Sqlite::Database::SqlValue> args = _keys;
        if (_guard)
            _guard->AppendArguments(args);
        QCoro::Task<int> executed = _connection->ExecuteAsync(Statement(_keys.size()), std::move(args));
        co_await std::move(executed);
        _keys.clear();
    }

    [[nodiscard]] int BatchSize() const noexcept { return _batchSize; }
    [[nodiscard]] std::size_t PendingCount() const noexcept { return _keys.size(); }

    [[nodiscard]] QString Statement(std::size_t keys) const
    {
        using Common::Sqlite::Database::SqlIdentifier;
        QString sql = QStringLiteral("delete from ") + SqlIdentifier::Quote(_mapping->TableName())
            + QStringLiteral(" where ") + SqlIdentifier::Quote(_mapping->PK()->Name()) + QStringLiteral(" in (");
        for (std::size_t i = 0; i < keys; ++i)
            sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
        sql += QLatin1Char(')');
        if (_guard)
            sql += QStringLiteral(" and ") + _guard->Condition();
        return sql;
    }

private:
    [[nodiscard]] QCoro::Task<> Buffer(Common::Sqlite::Database::SqlValue key)
    {
        _keys.push_back(std::move(key));
        if (static_cast<int>(_keys.size()) >= _batchSize)
            return Flush();
        return Ready();
    }
    static QCoro::Task<> Ready() { co_return; }

    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _connection;
    std::shared_ptr<const Common::Sqlite::Database::TableMapping> _mapping;
    std::optional<SyncWriteGuard> _guard;
    int _batchSize;
    std::vector<Common::Sqlite::Database::SqlValue> _keys;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
