#pragma once

#include "Lumivast.BlobStorage/Models/IBlob.h"

#include <QCoro/QCoroTask>
#include <QIODevice>

#include <memory>
#include <stop_token>

namespace Lumivast::BlobStorage::Sources {

//! Where the bytes of a blob come from: a folder, a remote store.
template <typename TKey>
class IBlobSource
{
public:
    using BlobPtr = std::shared_ptr<Models::IBlob<TKey>>;

    virtual ~IBlobSource() = default;

    //! A readable stream of the blob's bytes, owned by the caller. The token lets a caller give
    //! up on a source that is slow to answer.
    [[nodiscard]] virtual QCoro::Task<std::unique_ptr<QIODevice>> LoadAsStream(BlobPtr blob,
                                                                               std::stop_token ct = {}) = 0;

protected:
    IBlobSource() = default;
    IBlobSource(const IBlobSource&) = default;
    IBlobSource& operator=(const IBlobSource&) = default;
};

template <typename TKey>
using IBlobSourcePtr = std::shared_ptr<IBlobSource<TKey>>;

} // namespace Lumivast::BlobStorage::Sources
