#pragma once

#include "Lumivast.Common.Sqlite/Utils/Batch/BatchDefaults.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/GuardedSyncWriter.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IStreamedEntityDeleter.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The entity deleter of a run: keys are buffered and deleted in batches (a full batch at once,
//! the rest at Flush), over the guarded delete, so only rows that are unmodified or marked for
//! deletion go: a row the technician changed while the run went on survives a deletion the
//! server reported. A failing statement keeps its keys pending, so the next flush sends them
//! again; a key without a row deletes nothing. One producer at a time; the deleter must outlive
//! its tasks.
template <typename T>
class SqlStreamedEntityDeleter final : public Implementations::TaskFunction::IStreamedEntityDeleter<T>
{
public:
    using Item = std::shared_ptr<T>;
    using Writer = std::shared_ptr<const EntityManagement::GuardedSyncWriter<T>>;

    explicit SqlStreamedEntityDeleter(Writer writer,
                                      int batchSize = Common::Sqlite::Utils::Batch::BatchDefaults::DeleteBatchSize)
        : _writer(Common::SimpleContracts::NotNull(std::move(writer)))
        , _batchSize(std::max(batchSize, 1))
    {
        _keys.reserve(static_cast<std::size_t>(_batchSize));
    }

    [[nodiscard]] QCoro::Task<> Push(Item item) override
    {
        if (!item)
            throw Common::System::ArgumentNullException(QStringLiteral("item"));
        return Buffer(item->Id);
    }
    [[nodiscard]] QCoro::Task<> PushKey(QUuid itemKey) override { return Buffer(itemKey); }

    [[nodiscard]] QCoro::Task<> Flush() override
    {
        if (_keys.empty())
            co_return;
        QCoro::Task<int> deleted = _writer->DeleteUnlessChanged(_keys);
        co_await std::move(deleted);
        _keys.clear();
    }

    [[nodiscard]] int BatchSize() const noexcept { return _batchSize; }
    [[nodiscard]] std::size_t PendingCount() const noexcept { return _keys.size(); }

private:
    [[nodiscard]] QCoro::Task<> Buffer(QUuid key)
    {
        _keys.push_back(key);
        if (static_cast<int>(_keys.size()) >= _batchSize)
            return Flush();
        return Ready();
    }
    static QCoro::Task<> Ready() { co_return; }

    Writer _writer;
    int _batchSize;
    std::vector<QUuid> _keys;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
