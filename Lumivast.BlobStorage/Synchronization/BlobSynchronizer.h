#pragma once

#include "Lumivast.BlobStorage/Hashing/IBlobHashFunction.h"
#include "Lumivast.BlobStorage/Transfer/BlobTransferer.h"

#include "Lumivast.ContentModel/Threading/TaskFunction.h"

#include <QString>

namespace Lumivast::BlobStorage::Synchronization {

//! What every blob synchronizer is made of: the folder of the blob files, the hash function that
//! checks them, the transferer that moves them and the concurrency its chunks are cut by. A task
//! function from its parameter to its parameter; the fields are fixed at construction.
template <typename TKey, typename TParameter>
class BlobSynchronizer : public ContentModel::Threading::TaskFunction<TParameter, TParameter>
{
public:
    using Parameter = TParameter;

    static constexpr int DefaultConcurrency = 3;

protected:
    BlobSynchronizer(QString baseDirectory, Hashing::IBlobHashFunctionPtr blobHashFunction,
                     Transfer::BlobTransfererPtr<TKey> blobTransferer, int concurrency)
        : _baseDirectory(std::move(baseDirectory))
        , _blobHashFunction(std::move(blobHashFunction))
        , _blobTransferer(std::move(blobTransferer))
        , _concurrency(concurrency)
    {
    }

    const QString _baseDirectory;
    const Hashing::IBlobHashFunctionPtr _blobHashFunction;
    const Transfer::BlobTransfererPtr<TKey> _blobTransferer;
    const int _concurrency;
};

} // namespace Lumivast::BlobStorage::Synchronization
