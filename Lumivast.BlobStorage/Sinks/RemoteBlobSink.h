#pragma once

#include "Lumivast.BlobStorage/Remote/IRemoteLocation.h"
#include "Lumivast.BlobStorage/Sinks/IBlobSink.h"

#include "Lumivast.Common/Net/Http/ApiException.h"

#include <functional>

namespace Lumivast::BlobStorage::Sinks {

//! Stores a blob in a remote store: posts its bytes as the form field "content" to the location
//! the location function gives for it. Only "201 Created" counts as stored.
template <typename TKey>
class RemoteBlobSink : public IBlobSink<TKey>
{
public:
    using typename IBlobSink<TKey>::BlobPtr;
    using LocationFunction = std::function<QString(const BlobPtr&)>;

    static inline const QString FormFieldName = QStringLiteral("content");
    static constexpr int CreatedStatusCode = 201;

    RemoteBlobSink(Remote::IRemoteLocationPtr remote, LocationFunction remoteLocationFunction)
        : _remote(std::move(remote))
        , _remoteLocationFunction(std::move(remoteLocationFunction))
    {
    }

    [[nodiscard]] QCoro::Task<> StoreFromSource(BlobPtr blob, Sources::IBlobSourcePtr<TKey> source,
                                                std::stop_token ct = {}) override
    {
        std::unique_ptr<QIODevice> input = co_await source->LoadAsStream(blob, ct);
        co_await StoreFromStream(std::move(blob), std::move(input), std::move(ct));
    }

    //! Any reply but 201, 200 included, fails with ApiException over the reply. The stream goes
    //! with the request and is closed when the request is done with it.
    [[nodiscard]] QCoro::Task<> StoreFromStream(BlobPtr blob, std::unique_ptr<QIODevice> input,
                                                std::stop_token ct = {}) override
    {
        const Remote::IRemoteLocationPtr remote = _remote;
        const QString location = _remoteLocationFunction(blob);
        std::shared_ptr<QIODevice> stream(std::move(input));
        Common::Net::Http::HttpResponsePtr response =
            co_await remote->SaveAsFormData(location, std::move(stream), FormFieldName, std::move(ct));
        if (response->StatusCode != CreatedStatusCode) {
            Common::Net::Http::ApiException failure =
                co_await Common::Net::Http::ApiException::Build(std::move(response));
            throw failure;
        }
    }

private:
    Remote::IRemoteLocationPtr _remote;
    LocationFunction _remoteLocationFunction;
};

} // namespace Lumivast::BlobStorage::Sinks
