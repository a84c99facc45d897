#pragma once

#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityBaseUploadWorker.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

//! The base of the insertion and update uploads: the server's reply is stored locally as "ok",
//! or deleted when it carries the deletion status. With the entity's conditional writer the reply
//! is written only over the row as uploaded (a row edited meanwhile keeps its data and takes only
//! the server's version); otherwise the reply is pushed into the inserter.
template <typename T>
class EntityBaseInsertUpdateUploadWorker : public EntityBaseUploadWorker<T>
{
public:
    using typename EntityBaseUploadWorker<T>::Item;
    using Writer = std::shared_ptr<Common::Streaming::IStreamedOperation<Item>>;

protected:
    EntityBaseInsertUpdateUploadWorker(const Services::Synchronization::SynchronizationContextPtr& context,
                                       Writer inserter, Writer deleter, SynchronizationSemantics synchronizationSemantics)
        : EntityBaseUploadWorker<T>(SynchronizationDirection::Outgoing, context, synchronizationSemantics,
                                    std::dynamic_pointer_cast<Services::Synchronization::IUploadReplyWriter<T>>(inserter))
        , _inserter(std::move(inserter))
        , _deleter(std::move(deleter))
        , _okStatus(detail::RequireStatus<T>(*context, SynchronizationSemantics::Unmodified))
        , _deleteStatus(detail::RequireStatus<T>(*context, SynchronizationSemantics::Deletion))
        , _insertStatus(detail::StatusIdentifierOrNull<T>(*context, SynchronizationSemantics::Insertion))
        , _updateStatus(detail::StatusIdentifierOrNull<T>(*context, SynchronizationSemantics::Update))
    {
    }

    //! The local effect of a completed upload of `localEntity` answered by `adapterEntity`.
    [[nodiscard]] QCoro::Task<void> StoreLocalEntity(Item adapterEntity, Item localEntity)
    {
        const auto& writer = this->UploadReplyWriter();
        if (adapterEntity && IsDeletion(*adapterEntity)) {
            QCoro::Task<void> deleted = writer ? writer->DeleteUploaded(localEntity) : _deleter->Push(adapterEntity);
            co_await std::move(deleted);
            co_return;
        }
        // No reply: the row as sent is what the server has.
        Item stored = adapterEntity ? std::move(adapterEntity) : std::make_shared<T>(*localEntity);
        stored->SetSyncStatus(_okStatus.Identifier());
        QCoro::Task<void> written = writer ? writer->StoreUploadReply(stored, localEntity, _insertStatus, _updateStatus,
                                                                      _deleteStatus.Identifier())
                                           : _inserter->Push(stored);
        co_await std::move(written);
    }

    //! Whether a reply reports the row deleted on the server.
    [[nodiscard]] bool IsDeletion(const T& reply) const { return reply.GetSyncStatus() == _deleteStatus.Identifier(); }
    [[nodiscard]] const QString& InsertStatus() const noexcept { return _insertStatus; }

    [[nodiscard]] QCoro::Task<void> Finish() override { return detail::FlushBoth(_inserter, _deleter); }

private:
    const Writer _inserter;
    const Writer _deleter;
    const SynchronizableStatus _okStatus;
    const SynchronizableStatus _deleteStatus;
    const QString _insertStatus;
    const QString _updateStatus;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
