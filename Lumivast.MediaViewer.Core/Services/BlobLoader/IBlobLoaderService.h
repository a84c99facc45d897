#pragma once

#include "Lumivast.BlobStorage/Models/IBlob.h"

#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QUuid>

#include <memory>
#include <optional>

namespace Lumivast::MediaViewer::Core::Services::BlobLoader {

//! Loads blobs and the files behind them; the blob services of the synchronisation engine and of
//! the application implement it.
class IBlobLoaderService
{
public:
    using Blob = std::shared_ptr<BlobStorage::Models::IBlob<QUuid>>;

    virtual ~IBlobLoaderService() = default;

    //! A readable stream of the blob's file, opened; null when there is none.
    [[nodiscard]] virtual QCoro::Task<std::unique_ptr<QIODevice>> GetStreamForBlob(Blob blob) = 0;
    //! The blob with the identifier; null when there is none.
    [[nodiscard]] virtual QCoro::Task<Blob> GetBlob(std::optional<QUuid> blobId) = 0;

protected:
    IBlobLoaderService() = default;
    IBlobLoaderService(const IBlobLoaderService&) = default;
    IBlobLoaderService& operator=(const IBlobLoaderService&) = default;
};

} // namespace Lumivast::MediaViewer::Core::Services::BlobLoader
