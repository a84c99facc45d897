#pragma once

#include "Lumivast.BlobStorage/Models/IBlob.h"
#include "Lumivast.BlobStorage/Sources/IBlobSource.h"

#include <QCoro/QCoroTask>
#include <QIODevice>

#include <memory>
#include <stop_token>

namespace Lumivast::BlobStorage::Sinks {

//! Where the bytes of a blob go: a folder, a remote store.
template <typename TKey>
class IBlobSink
{
public:
    using BlobPtr = std::shared_ptr<Models::IBlob<TKey>>;

    virtual ~IBlobSink() = default;

    //! Loads the blob from the source and stores it.
    [[nodiscard]] virtual QCoro::Task<> StoreFromSource(BlobPtr blob, Sources::IBlobSourcePtr<TKey> source,
                                                        std::stop_token ct = {}) = 0;
    //! Stores the bytes of the stream as the blob; the sink takes the stream over.
    [[nodiscard]] virtual QCoro::Task<> StoreFromStream(BlobPtr blob, std::unique_ptr<QIODevice> input,
                                                        std::stop_token ct = {}) = 0;

protected:
    IBlobSink() = default;
    IBlobSink(const IBlobSink&) = default;
    IBlobSink& operator=(const IBlobSink&) = default;
};

template <typename TKey>
using IBlobSinkPtr = std::shared_ptr<IBlobSink<TKey>>;

} // namespace Lumivast::BlobStorage::Sinks
