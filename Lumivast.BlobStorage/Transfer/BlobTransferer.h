#pragma once

#include "Lumivast.BlobStorage/Sinks/IBlobSink.h"
#include "Lumivast.BlobStorage/Sources/IBlobSource.h"

namespace Lumivast::BlobStorage::Transfer {

//! Copies blobs from one source to one sink. Keeps no state of its own, so any number of
//! transfers may run at once when the source and the sink allow it.
template <typename TKey>
class BlobTransferer
{
public:
    using BlobPtr = std::shared_ptr<Models::IBlob<TKey>>;

    BlobTransferer(Sources::IBlobSourcePtr<TKey> source, Sinks::IBlobSinkPtr<TKey> sink)
        : _source(std::move(source))
        , _sink(std::move(sink))
    {
    }

    [[nodiscard]] const Sources::IBlobSourcePtr<TKey>& Source() const noexcept { return _source; }
    [[nodiscard]] const Sinks::IBlobSinkPtr<TKey>& Sink() const noexcept { return _sink; }

    //! The sink stores the blob loaded from the source.
    [[nodiscard]] QCoro::Task<> Transfer(BlobPtr blob, std::stop_token ct = {}) const
    {
        return _sink->StoreFromSource(std::move(blob), _source, std::move(ct));
    }

private:
    Sources::IBlobSourcePtr<TKey> _source;
    Sinks::IBlobSinkPtr<TKey> _sink;
};

template <typename TKey>
using BlobTransfererPtr = std::shared_ptr<BlobTransferer<TKey>>;

} // namespace Lumivast::BlobStorage::Transfer
