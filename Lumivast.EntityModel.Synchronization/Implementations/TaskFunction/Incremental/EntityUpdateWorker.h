/*
 * Uploads locally changed rows of one entity type as updates and stores the server's replies. The
 * base class is given the Update meaning to work with, and UploadChange handles a single row:
 * send, wait, store.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityBaseInsertUpdateUploadWorker.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

//! Sends the rows in the update status as replacements (PUT).
template <typename T>
class EntityUpdateWorker final : public EntityBaseInsertUpdateUploadWorker<T>
{
public:
    using Base = EntityBaseInsertUpdateUploadWorker<T>;

    EntityUpdateWorker(const Services::Synchronization::SynchronizationContextPtr& context, typename Base::Writer inserter,
                       typename Base::Writer deleter)
        : Base(context, std::move(inserter), std::move(deleter), SynchronizationSemantics::Update)
    {
    }

    [[nodiscard]] QString Describe() const override { return EntityWorker::DescribeFor("EntityUpdateWorker", typeid(T)); }

protected:
    void MarkStatistic(Statistics::IEntitySynchronizationStatistic& statistics) override { statistics.AddUpdated(1); }

    [[nodiscard]] QCoro::Task<void> UploadChange(typename Base::Item item, typename Base::Adapter adapter,
                                                 std::stop_token ct) override
    {
        // The row is copied into the call, because StoreLocalEntity below needs it next to the
        // reply. If the update throws, nothing is stored here and the exception goes to the
        // caller.
        QCoro::Task<typename Base::Item> sent = adapter->Update(item, std::move(ct));
        typename Base::Item reply = co_await std::move(sent);
        QCoro::Task<void> stored = this->StoreLocalEntity(std::move(reply), std::move(item));
        co_await std::move(stored);
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
