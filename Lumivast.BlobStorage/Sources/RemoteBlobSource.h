/*
 * Adapts a remote location to the blob source contract: the location function turns the blob into
 * a location, and the remote's own task delivers the stream.
 */
#pragma once

#include "Lumivast.BlobStorage/Remote/IRemoteLocation.h"
#include "Lumivast.BlobStorage/Sources/IBlobSource.h"

#include <functional>

namespace Lumivast::BlobStorage::Sources {

//! Loads a blob from a remote store, at the location the location function gives for it.
template <typename TKey>
class RemoteBlobSource : public IBlobSource<TKey>
{
public:
    using typename IBlobSource<TKey>::BlobPtr;
    using LocationFunction = std::function<QString(const BlobPtr&)>;

    RemoteBlobSource(Remote::IRemoteLocationPtr remote, LocationFunction remoteLocationFunction)
        : _remote(std::move(remote))
        , _remoteLocationFunction(std::move(remoteLocationFunction))
    {
    }

    [[nodiscard]] QCoro::Task<std::unique_ptr<QIODevice>> LoadAsStream(BlobPtr blob,
                                                                       std::stop_token ct = {}) override
    {
        // Not a coroutine: the location function runs during the call itself, so an exception from
        // it reaches the caller directly instead of through the returned task.
        return _remote->Load(_remoteLocationFunction(blob), std::move(ct));
    }

private:
    Remote::IRemoteLocationPtr _remote;
    LocationFunction _remoteLocationFunction;
};

} // namespace Lumivast::BlobStorage::Sources
