#pragma once

#include "Lumivast.Common/Net/Http/IJsonHttpClient.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.Common/Util/UrlPath.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/IdentityGuided/IEntityIdentityFetcher.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/PageLinkPolicy.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/PageSequence.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SyncTuning.h"

#include <algorithm>
#include <map>
#include <memory>
#include <typeindex>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::EntityIdentityFetcher {

//! The endpoint path of every synchronised record type, as the entity definitions give it.
using EndpointDictionary = std::map<std::type_index, QString>;

//! The identities of T the server publishes under "{endpoint}/snapshot", page by page. Next
//! links are followed only on the origin of the first request (upgraded to https when that is
//! https). A page without "data" or with a negative "total" fails, and so does a snapshot that
//! lists fewer rows than its last page's "total": a paging fault of the server must never make the
//! repair delete local rows (which, as pages may shift, also asks the server for each row before it
//! deletes it). A next link back to a page already read, or more than
//! SyncTuning::MaxPagesPerDownload pages, fails as well; the first page's "total" reserves room for
//! at most SyncTuning::MaxReservedSnapshotIdentities rows.
template <typename T>
class RemoteEntityIdentityFetcher final : public Implementations::IdentityGuided::IEntityIdentityFetcher<T>
{
public:
    using Page = Remote::EntityPage<EntityIdentity>;

    //! ArgumentNullException naming "definitionsDictionary", then "client".
    RemoteEntityIdentityFetcher(std::shared_ptr<const EndpointDictionary> definitionsDictionary,
                                Common::Net::Http::IJsonHttpClientPtr client)
        : _definitionsDictionary(std::move(definitionsDictionary))
        , _client(std::move(client))
    {
        if (!_definitionsDictionary)
            throw Common::System::ArgumentNullException(QStringLiteral("definitionsDictionary"));
        if (!_client)
            throw Common::System::ArgumentNullException(QStringLiteral("client"));
    }

    [[nodiscard]] QCoro::Task<std::vector<EntityIdentity>> FetchAllEntityIdentities(std::stop_token cancellationToken) override
    {
        QCoro::Task<std::vector<EntityIdentity>> all = GetAllEntityIdentities(_definitionsDictionary, _client, cancellationToken);
        std::vector<EntityIdentity> identities = co_await std::move(all);
        Common::Threading::ThrowIfCancellationRequested(cancellationToken);
        co_return identities;
    }

private:
    static void Append(std::vector<EntityIdentity>& identities, Page& page)
    {
        if (!page.Data)
            throw Common::System::ArgumentNullException(QStringLiteral("data"));
        for (const auto& identity : *page.Data)
            if (identity)
                identities.push_back(*identity);
    }

    static QCoro::Task<std::vector<EntityIdentity>> GetAllEntityIdentities(std::shared_ptr<const EndpointDictionary> definitions,
                                                                           Common::Net::Http::IJsonHttpClientPtr client,
                                                                           std::stop_token ct)
    {
        const auto definition = definitions->find(std::type_index(typeid(T)));
        if (definition == definitions->end())
            throw Common::System::KeyNotFoundException(
                QStringLiteral("The given key '%1' was not present in the dictionary.").arg(Common::System::FullTypeName<T>()));
        QString uri = Common::Util::UrlPath::Combine(definition->second, QStringLiteral("snapshot"));
        const QUrl firstRequest = client->Client()->ResolveUri(uri);
        const Remote::PageLinkPolicy links(firstRequest);
        Remote::PageSequence pages(firstRequest);
        QCoro::Task<std::shared_ptr<Page>> got = Remote::RemoteAdapter<EntityIdentity>::GetPage(client, std::move(uri), ct);
        std::shared_ptr<Page> page = co_await std::move(got);
        if (page->Total < 0)
            throw Common::System::ArgumentOutOfRangeException(QStringLiteral("capacity"));
        std::vector<EntityIdentity> identities;
        // The "total" is the server's word; the list grows past the bound as rows really arrive.
        identities.reserve(std::min(static_cast<std::size_t>(page->Total), SyncTuning::MaxReservedSnapshotIdentities));
        Append(identities, *page);
        while (!page->NextPageUrl.trimmed().isEmpty()) {
            if (links.UpgradeToHttps())
                page->MakeUrlsHttps();
            Common::Threading::ThrowIfCancellationRequested(ct);
            QString checked = links.Checked(page->NextPageUrl);
            pages.Next(checked);
            QCoro::Task<std::shared_ptr<Page>> next =
                Remote::RemoteAdapter<EntityIdentity>::GetPage(client, std::move(checked), ct);
            page = co_await std::move(next);
            Append(identities, *page);
        }
        if (static_cast<qint64>(identities.size()) < page->Total)
            throw Common::System::InvalidOperationException(
                QStringLiteral("The snapshot of %1 lists %2 of its %3 rows; nothing is repaired.")
                    .arg(definition->second)
                    .arg(identities.size())
                    .arg(page->Total));
        co_return identities;
    }

    const std::shared_ptr<const EndpointDictionary> _definitionsDictionary;
    const Common::Net::Http::IJsonHttpClientPtr _client;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::EntityIdentityFetcher
