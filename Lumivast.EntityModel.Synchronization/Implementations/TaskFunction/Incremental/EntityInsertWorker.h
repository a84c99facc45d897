#pragma once

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/HttpStatusCode.h"
#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/EntityManagement/CreationMark.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/EntityBaseInsertUpdateUploadWorker.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <exception>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental {

//! Sends the rows in the insertion status as creations (POST).
//!
//! A create may reach the server although its reply was lost (a time-out, a kill, a failed local
//! write of the reply), so the row stays in the insertion status and is sent again later, maybe
//! after a local edit, maybe after another device changed the server's row. With the entity's
//! conditional writer each row is marked as sent before its POST goes out (only while it is
//! still a pending insertion; a row deleted before is not sent), so that a local deletion from
//! then on leaves a deletion for the server instead of dropping the row. The first mark keeps a
//! fingerprint of the first POST's body (BodyFingerprint); a retry leaves it in place.
//!
//! The answer to a create decides what is stored:
//! - 201 with a row: a fresh create; the server's row is stored as it is, whatever the server
//!   filled in or normalised, and no update follows.
//! - A repeated create (a mark was there before this POST): the server's row, from the answer,
//!   or fetched (GET path/id) when the answer had no body or the server refused the create
//!   because the id exists (409, 422). The local data goes up as an update (PUT) only when the
//!   row changed here since the first POST (its fingerprint differs from the first one) and the
//!   server's row differs from it; otherwise the server's row, perhaps another device's edit, is
//!   stored as it is. A mark of an older build has no fingerprint: then any difference counts.
//! - Any other create (the first one, or no marks kept): a row that carries other data than was
//!   sent shows that the server held the row already, and the local data goes up as an update;
//!   no row is the row as sent; a refusal fails the row.
//! A reply is stored only over the row as it was read, so an edit made meanwhile stays.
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
        return Common::Serializing::Json::JsonConverter::ToJson(WithoutStamps(sent))
            != Common::Serializing::Json::JsonConverter::ToJson(WithoutStamps(reply));
    }

    //! The fingerprint of the row's data as a create sends it (SHA-256 of its JSON, hexadecimal):
    //! the fields AnswersOtherData compares, so without the server's stamps, which the server
    //! sets whatever a create sends and a local save does not decide.
    [[nodiscard]] static QString BodyFingerprint(const T& row)
    {
        const QByteArray json = QJsonDocument(Common::Serializing::Json::JsonConverter::ToJson(WithoutStamps(row)))
                                    .toJson(QJsonDocument::Compact);
        return QString::fromLatin1(QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex());
    }

protected:
    void MarkStatistic(Statistics::IEntitySynchronizationStatistic& statistics) override { statistics.AddInserted(1); }

    [[nodiscard]] QCoro::Task<void> UploadChange(typename Base::Item item, typename Base::Adapter adapter,
                                                 std::stop_token ct) override
    {
        std::optional<EntityManagement::CreationMark> mark;
        if (const auto& writer = this->UploadReplyWriter()) {
            QCoro::Task<EntityManagement::CreationMark> marking =
                writer->MarkCreationSent(item, this->InsertStatus(), BodyFingerprint(*item));
            mark = co_await std::move(marking);
            if (!mark->Marked)
                co_return; // deleted locally before anything was sent
        }
        const bool repeated = mark && mark->SentBefore;
        typename Services::Synchronization::Remote::IRemoteAdapter<T>::InsertReply answer;
        std::exception_ptr refusal;
        try {
            QCoro::Task<typename Services::Synchronization::Remote::IRemoteAdapter<T>::InsertReply> sent =
                adapter->InsertWithStatus(item, ct);
            answer = co_await std::move(sent);
        } catch (const Common::Net::Http::ApiException& error) {
            if (!repeated || !RefusesAnExistingId(error))
                throw;
            refusal = std::current_exception();
        }
        const bool fresh = answer.Row && answer.Status == int(Common::Net::Http::HttpStatusCode::Created);
        typename Base::Item reply = std::move(answer.Row);
        if (repeated && !reply) {
            QCoro::Task<typename Base::Item> fetched = FetchServerRow(adapter, item, refusal, ct);
            reply = co_await std::move(fetched);
        }
        if (reply && !fresh && !this->IsDeletion(*reply) && SendsLocalData(*item, *reply, repeated ? &*mark : nullptr)) {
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

private:
    [[nodiscard]] static T WithoutStamps(const T& row)
    {
        const T blank{};
        T data = row;
        data.Version = blank.Version;
        data.CreatedAt = blank.CreatedAt;
        data.UpdatedAt = blank.UpdatedAt;
        data.DeletedAt = blank.DeletedAt;
        return data;
    }

    //! A refusal that a server with a unique key gives to a create of an id it holds.
    [[nodiscard]] static bool RefusesAnExistingId(const Common::Net::Http::ApiException& error)
    {
        return error.HasStatus(Common::Net::Http::HttpStatusCode::Conflict)
            || error.HasStatus(Common::Net::Http::HttpStatusCode::UnprocessableEntity);
    }

    //! The server's row of a repeated create that was answered without it. When the server has
    //! none, a refusal stands as the create's failure.
    [[nodiscard]] static QCoro::Task<typename Base::Item> FetchServerRow(typename Base::Adapter adapter,
                                                                         typename Base::Item item,
                                                                         std::exception_ptr refusal, std::stop_token ct)
    {
        std::exception_ptr missing;
        typename Base::Item row;
        try {
            QCoro::Task<typename Base::Item> fetched = adapter->FetchEntity(item->Id, std::move(ct));
            row = co_await std::move(fetched);
        } catch (const Common::Net::Http::ApiException& error) {
            if (!error.HasStatus(Common::Net::Http::HttpStatusCode::NotFound))
                throw;
            missing = std::current_exception();
        }
        if (!row && refusal)
            std::rethrow_exception(refusal);
        if (missing)
            std::rethrow_exception(missing);
        if (!row)
            throw Common::System::InvalidOperationException(
                QStringLiteral("The server answered the create of %1 without the row and does not return it.").arg(item->ToString()));
        co_return row;
    }

    //! Whether the local data must follow a create that was not fresh as an update, so that it
    //! is not lost: after a repeated create only when the row changed here since its first create
    //! went out, otherwise whenever the server's row carries other data.
    [[nodiscard]] static bool SendsLocalData(const T& local, const T& reply, const EntityManagement::CreationMark* repeatedMark)
    {
        if (!AnswersOtherData(local, reply))
            return false;
        if (!repeatedMark || repeatedMark->FirstBodyHash.isEmpty())
            return true;
        return BodyFingerprint(local) != repeatedMark->FirstBodyHash;
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::Incremental
