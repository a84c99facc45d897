#pragma once

#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityBaseUploadWorker.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

//! Asks the server to delete each row in the deletion status; a confirmed row is queued for
//! local deletion. `replyWriter`, when given, writes an upload failure into SyncError alone.
template <typename T>
class EntityDeletionWorker final : public EntityBaseUploadWorker<T>
{
public:
    using Base = EntityBaseUploadWorker<T>;
    using Writer = std::shared_ptr<Common::Streaming::IStreamedOperation<typename Base::Item>>;

    EntityDeletionWorker(const Services::Synchronization::SynchronizationContextPtr& context, Writer deleter,
                         typename Base::ReplyWriter replyWriter = nullptr)
        : Base(SynchronizationDirection::Outgoing, context, SynchronizationSemantics::Deletion, std::move(replyWriter))
        , _deleter(std::move(deleter))
    {
    }

    [[nodiscard]] QString Describe() const override { return EntityWorker::DescribeFor("EntityDeletionWorker", typeid(T)); }

protected:
    //! Also for rows the server answered with false.
    void MarkStatistic(Statistics::IEntitySynchronizationStatistic& statistics) override { statistics.AddDeleted(1); }

    [[nodiscard]] QCoro::Task<void> UploadChange(typename Base::Item item, typename Base::Adapter adapter,
                                                 std::stop_token ct) override
    {
        QCoro::Task<bool> sent = adapter->Delete(item, std::move(ct));
        if (!co_await std::move(sent))
            co_return; // stays in the deletion status; the next run sends it again
        QCoro::Task<> pushed = _deleter->Push(std::move(item));
        co_await std::move(pushed);
    }

    [[nodiscard]] QCoro::Task<void> Finish() override { return _deleter->Flush(); }

private:
    const Writer _deleter;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
