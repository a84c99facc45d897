#pragma once

#include "Lumivast.Common/Net/Http/ApiException.h"
#include "Lumivast.Common/Net/Http/IJsonHttpClient.h"
#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/AsyncBoundedQueue.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.Common/Util/UrlPath.h"
#include "Lumivast.Common/Util/detail/RunInBackground.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/EntityPage.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/IRemoteAdapter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/PageLinkPolicy.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/PageSequence.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

//! The server's rows of T over its REST path E: POST E, PUT E/id, DELETE E/id (a 404 counts as
//! deleted), GET E/id, and the paged GET E/sync[?version=N]. A paged download joins a page fetcher and a consumer that hands
//! each page to the handler through a queue of `DownloadBufferSize` pages, so at most two fetched
//! pages wait while one is being written. Pages are decoded on the thread pool.
//!
//! The fetch reports the highest "max_version" of the pages the handler has received; it never
//! reports a version after a cancellation (it fails with OperationCanceledException), and a
//! failing handler fails the queue, which stops the fetcher, and the fetch with that failure. The
//! adapter keeps no state between calls and must outlive them. A next link back to a page already
//! read, or more than SyncTuning::MaxPagesPerDownload pages, fails the fetch (PageSequence).
template <typename T>
class RemoteAdapter final : public IRemoteAdapter<T>
{
public:
    using EntityPtr = std::shared_ptr<T>;
    using Handler = std::shared_ptr<IEntityFetchedHandler<T>>;
    using Page = EntityPage<T>;
    using PagePtr = std::shared_ptr<Page>;

    static constexpr std::size_t DownloadBufferSize = SyncTuning::DownloadBufferSize;

    //! `client` is required (NotNull); a null `entityUri` makes every operation but Insert fail
    //! with ArgumentNullException("path1").
    RemoteAdapter(Common::Net::Http::IJsonHttpClientPtr client, QString entityUri)
        : _client(Common::SimpleContracts::NotNull(std::move(client)))
        , _entityUri(std::move(entityUri))
    {
    }

    [[nodiscard]] const QString& EntityUri() const noexcept { return _entityUri; }

    [[nodiscard]] QCoro::Task<EntityPtr> Insert(EntityPtr entity, std::stop_token cancellationToken) override
    {
        QCoro::Task<typename IRemoteAdapter<T>::InsertReply> sent =
            InsertWithStatus(std::move(entity), std::move(cancellationToken));
        typename IRemoteAdapter<T>::InsertReply reply = co_await std::move(sent);
        co_return std::move(reply.Row);
    }

    [[nodiscard]] QCoro::Task<typename IRemoteAdapter<T>::InsertReply> InsertWithStatus(EntityPtr entity,
                                                                                        std::stop_token cancellationToken) override
    {
        return SendRow(_client, Common::Net::Http::HttpMethod::Post(), _entityUri, std::move(entity),
                       std::move(cancellationToken));
    }

    [[nodiscard]] QCoro::Task<EntityPtr> Update(EntityPtr entity, std::stop_token cancellationToken) override
    {
        QString path = PathWthId(RequireEntity(entity)->Id);
        QCoro::Task<typename IRemoteAdapter<T>::InsertReply> sent = SendRow(
            _client, Common::Net::Http::HttpMethod::Put(), std::move(path), std::move(entity), std::move(cancellationToken));
        typename IRemoteAdapter<T>::InsertReply reply = co_await std::move(sent);
        co_return std::move(reply.Row);
    }

    [[nodiscard]] QCoro::Task<bool> Delete(EntityPtr entity, std::stop_token cancellationToken) override
    {
        return DeleteRow(_client, PathWthId(RequireEntity(entity)->Id), std::move(cancellationToken));
    }

    [[nodiscard]] QCoro::Task<EntityPtr> FetchEntity(QUuid identity, std::stop_token cancellationToken) override
    {
        return GetRow(_client, PathWthId(identity), std::move(cancellationToken));
    }

    [[nodiscard]] QCoro::Task<qint64> FetchAllEntities(Handler fetchedHandler, std::stop_token cancellationToken) override
    {
        QString url = Common::Util::UrlPath::Combine(_entityUri, QStringLiteral("sync"));
        return Fetch(_client, 0, std::move(fetchedHandler), std::move(url), std::move(cancellationToken));
    }

    [[nodiscard]] QCoro::Task<qint64> FetchAllEntitiesAfterVersion(qint64 version, Handler fetchedHandler,
                                                                   std::stop_token cancellationToken) override
    {
        QString url = Common::Util::UrlPath::Combine(_entityUri, QStringLiteral("sync?version=%1").arg(version));
        return Fetch(_client, version, std::move(fetchedHandler), std::move(url), std::move(cancellationToken));
    }

    //! A page of the endpoint: fetched, then decoded on the thread pool.
    [[nodiscard]] static QCoro::Task<PagePtr> GetPage(Common::Net::Http::IJsonHttpClientPtr client, QString url,
                                                      std::stop_token ct)
    {
        QCoro::Task<QByteArray> got = client->Get(std::move(url), ct);
        const QByteArray body = co_await std::move(got);
        auto page = std::make_shared<Page>();
        QCoro::Task<void> decoded = Common::Util::detail::RunInBackground([body, page] { DecodePage(body, *page); });
        co_await std::move(decoded);
        co_return page;
    }

    //! Reads a reply's body into the page. A body that is no JSON object, or a member of the
    //! wrong form, fails with FormatException.
    static void DecodePage(const QByteArray& body, Page& page)
    {
        const QJsonValue json = Common::Serializing::Json::JsonConverter::Parse(body);
        if (!json.isObject())
            throw Common::System::FormatException(QStringLiteral("The reply is no page object."));
        Common::Serializing::Json::JsonConverter::FromJson(json.toObject(), page);
    }

    //! The page's "max_version"; a page with rows must carry one (InvalidOperationException).
    [[nodiscard]] static qint64 FindVersion(const Page& page)
    {
        if (!page.MaxVersion)
            throw Common::System::InvalidOperationException(
                QStringLiteral("Nullable object must have a value: the page carries rows but no \"max_version\"."));
        return *page.MaxVersion;
    }

    //! A page must carry a "data" list (FormatException).
    static void RequireData(const Page& page)
    {
        if (!page.Data)
            throw Common::System::FormatException(QStringLiteral("The page has no \"data\" list."));
    }

private:
    struct QueuedPage
    {
        PagePtr Page;
        //! The highest version up to and including this page.
        qint64 Version = 0;
    };
    using Queue = Common::Threading::AsyncBoundedQueue<QueuedPage>;

    static const EntityPtr& RequireEntity(const EntityPtr& entity)
    {
        if (!entity)
            throw Common::System::ArgumentNullException(QStringLiteral("entity"));
        return entity;
    }

    [[nodiscard]] QString PathWthId(const QUuid& identity) const
    {
        return Common::Util::UrlPath::Combine(_entityUri, identity.toString(QUuid::WithoutBraces));
    }

    //! A row of a reply; null for an empty body or JSON null.
    static EntityPtr ParseRow(const QByteArray& body)
    {
        if (body.trimmed().isEmpty())
            return nullptr;
        return Common::Serializing::Json::JsonConverter::Deserialize<EntityPtr>(body);
    }

    //! The row of the reply, with the reply's status.
    static QCoro::Task<typename IRemoteAdapter<T>::InsertReply> SendRow(Common::Net::Http::IJsonHttpClientPtr client,
                                                                         Common::Net::Http::HttpMethod method, QString path,
                                                                         EntityPtr entity, std::stop_token ct)
    {
        RequireEntity(entity);
        auto content = std::make_shared<Common::Net::Http::JsonContent>(client->Serializer(), entity);
        QCoro::Task<Common::Net::Http::HttpResponsePtr> sent =
            method == Common::Net::Http::HttpMethod::Post()
                ? client->PostContent(std::move(path), std::move(content), std::move(ct))
                : client->PutContent(std::move(path), std::move(content), std::move(ct));
        const Common::Net::Http::HttpResponsePtr response = co_await std::move(sent);
        QCoro::Task<QByteArray> read = response->Content->ReadAsByteArrayAsync();
        const QByteArray body = co_await std::move(read);
        co_return typename IRemoteAdapter<T>::InsertReply{ParseRow(body), response->StatusCode};
    }

    //! A 404 counts as deleted: the row is gone from the server either way (a create whose reply
    //! was lost may never have arrived).
    static QCoro::Task<bool> DeleteRow(Common::Net::Http::IJsonHttpClientPtr client, QString path, std::stop_token ct)
    {
        std::exception_ptr failure;
        try {
            QCoro::Task<Common::Net::Http::HttpResponsePtr> sent = client->Delete(std::move(path), std::move(ct));
            co_await std::move(sent);
        } catch (const Common::Net::Http::ApiException& error) {
            if (!error.HasStatus(Common::Net::Http::HttpStatusCode::NotFound))
                failure = std::current_exception();
        }
        if (failure)
            std::rethrow_exception(failure);
        co_return true;
    }

    static QCoro::Task<EntityPtr> GetRow(Common::Net::Http::IJsonHttpClientPtr client, QString path,
                                         std::stop_token ct)
    {
        QCoro::Task<QByteArray> got = client->Get(std::move(path), std::move(ct));
        const QByteArray body = co_await std::move(got);
        co_return ParseRow(body);
    }

    static QCoro::Task<qint64> Fetch(Common::Net::Http::IJsonHttpClientPtr client, qint64 version, Handler handler,
                                     QString url, std::stop_token ct)
    {
        if (!handler)
            throw Common::System::ArgumentNullException(QStringLiteral("fetchedHandler"));
        const QUrl firstRequest = client->Client()->ResolveUri(url);
        const PageLinkPolicy links(firstRequest);
        QCoro::Task<PagePtr> got = GetPage(client, std::move(url), ct);
        PagePtr first = co_await std::move(got);
        RequireData(*first);
        Common::Threading::ThrowIfCancellationRequested(ct);
        if (first->Data->empty())
            co_return version;
        QCoro::Task<qint64> fetched = ExecuteFetchProcess(std::move(client), links, PageSequence(firstRequest), version,
                                                          std::move(first), std::move(handler), std::move(ct));
        co_return co_await std::move(fetched);
    }

    static QCoro::Task<qint64> ExecuteFetchProcess(Common::Net::Http::IJsonHttpClientPtr client, PageLinkPolicy links,
                                                   PageSequence pages, qint64 version, PagePtr firstPage,
                                                   Handler handler, std::stop_token ct)
    {
        auto queue = std::make_shared<Queue>(DownloadBufferSize);
        auto handedOver = std::make_shared<qint64>(version);
        // Runs up to its first wait now; awaited below.
        QCoro::Task<void> consumer = StartFetchConsumer(queue, handler, handedOver, ct);
        std::exception_ptr loopFailure;
        try {
            PagePtr page = std::move(firstPage);
            while (page) {
                RequireData(*page);
                if (page->Data->empty() || ct.stop_requested())
                    break;
                if (links.UpgradeToHttps())
                    page->MakeUrlsHttps();
                version = std::max(FindVersion(*page), version);
                const QString next = page->NextPageUrl;
                QCoro::Task<void> pushed = queue->PushAsync(QueuedPage{std::move(page), version}, ct);
                co_await std::move(pushed);
                if (next.trimmed().isEmpty() || ct.stop_requested())
                    break;
                QString checked = links.Checked(next);
                pages.Next(checked);
                QCoro::Task<PagePtr> got = GetPage(client, std::move(checked), ct);
                page = co_await std::move(got);
            }
        } catch (...) {
            loopFailure = std::current_exception();
        }
        queue->Complete();
        co_await std::move(consumer); // the consumer's failure wins
        if (loopFailure)
            std::rethrow_exception(loopFailure);
        Common::Threading::ThrowIfCancellationRequested(ct);
        co_return *handedOver;
    }

    static QCoro::Task<void> StartFetchConsumer(std::shared_ptr<Queue> queue, Handler handler,
                                                std::shared_ptr<qint64> handedOver, std::stop_token ct)
    {
        try {
            while (true) {
                Common::Threading::ThrowIfCancellationRequested(ct);
                QCoro::Task<std::optional<QueuedPage>> popped = queue->PopAsync(ct);
                std::optional<QueuedPage> next = co_await std::move(popped);
                if (!next)
                    break;
                handler->UpdateCount(next->Page->CurrentPage, next->Page->LastPage);
                QCoro::Task<void> handled = handler->EntitiesFetched(std::move(*next->Page->Data), ct);
                co_await std::move(handled);
                *handedOver = next->Version;
            }
        } catch (...) {
            // Wakes a fetcher waiting for room, so it stops instead of waiting for ever.
            queue->Fail(std::current_exception());
            throw;
        }
    }

    const Common::Net::Http::IJsonHttpClientPtr _client;
    const QString _entityUri;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
