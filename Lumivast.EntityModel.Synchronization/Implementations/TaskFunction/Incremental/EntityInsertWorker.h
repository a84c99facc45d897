#pragma once

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityBaseInsertUpdateUploadWorker.h"

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

//! Sends the rows in the insertion status as creations (POST).
//!
//! A create may reach the server although its reply was lost (a time-out, a kill, a failed local
//! write of the reply), so the row stays in the insertion status and is sent again later, maybe
//! after a local edit. The server answers a repeated create with the row it already holds; when
//! that answer carries other data than was sent (the server's version and times aside), the local
//! data has not reached the server: it is sent at once as an update (PUT) and that reply is
//! stored, so the local edit is neither overwritten nor lost on the server.
//!
//! With the entity's conditional writer, each row is marked as sent before its POST goes out
//! (only while it is still a pending insertion; a row deleted before is not sent), so that a local
//! deletion from then on leaves a deletion for the server instead of dropping the row.
template <typename T>
class EntityInsertWorker final : public EntityBaseInsertUpdateUploadWorker<T>
{
public:
    using Base = EntityBaseInsertUpdateUploadWorker<T>;

    EntityInsertWorker(const Services::Synchronization::SynchronizationContextPtr& context, typename Base::Writer inserter,
                       typename Base::Writer deleter)
        : Base(context, std::move(inserter), std::move(deleter), SynchronizationSemantics::Insertion)
    {
    }

    [[nodiscard]] QString Describe() const override { return EntityWorker::DescribeFor("EntityInsertWorker", typeid(T)); }

    //! Whether the server's answer to a create carries other data than `sent`, the server's own
    //! stamps (version, creation, update and deletion times) aside.
    [[nodiscard]] static bool AnswersOtherData(const T& sent, const T& reply)
    {
        T expected = sent;
        expected.Version = reply.Version;
        expected.CreatedAt = reply.CreatedAt;
        expected.UpdatedAt = reply.UpdatedAt;
        expected.DeletedAt = reply.DeletedAt;
        return Common::Serializing::Json::JsonConverter::ToJson(expected)
            != Common::Serializing::Json::JsonConverter::ToJson(reply);
    }

protected:
    void MarkStatistic(Statistics::IEntitySynchronizationStatistic& statistics) override { statistics.AddInserted(1); }

    [[nodiscard]] QCoro::Task<void> UploadChange(typename Base::Item item, typename Base::Adapter adapter,
                                                 std::stop_token ct) override
    {
        if (const auto& writer = this->UploadReplyWriter()) {
            QCoro::Task<bool> marked = writer->MarkCreationSent(item, this->InsertStatus());
            if (!co_await std::move(marked))
                co_return; // deleted locally before anything was sent
        }
        QCoro::Task<typename Base::Item> sent = adapter->Insert(item, ct);
        typename Base::Item reply = co_await std::move(sent);
        if (reply && !this->IsDeletion(*reply) && AnswersOtherData(*item, *reply)) {
            auto update = std::make_shared<T>(*item);
            update->Version = reply->Version;
            QCoro::Task<typename Base::Item> updated = adapter->Update(std::move(update), std::move(ct));
            reply = co_await std::move(updated);
        }
        QCoro::Task<void> stored = this->StoreLocalEntity(std::move(reply), std::move(item));
        co_await std::move(stored);
    }

    //! Also forgets the sent marks of rows that are no longer pending insertions.
    [[nodiscard]] QCoro::Task<void> Finish() override
    {
        QCoro::Task<void> flushed = Base::Finish();
        co_await std::move(flushed);
        if (const auto& writer = this->UploadReplyWriter()) {
            QCoro::Task<void> forgotten = writer->ForgetSettledCreations(this->InsertStatus());
            co_await std::move(forgotten);
        }
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
