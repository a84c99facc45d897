#pragma once

#include "Lumivast.BlobStorage/Transfer/BlobTransferer.h"

#include "Lumivast.Common/Threading/WhenAll.h"

#include <vector>

namespace Lumivast::BlobStorage::Transfer {

//! Transfers of several blobs at once.
class BlobTransfererExtensions
{
public:
    BlobTransfererExtensions() = delete;

    //! Starts the transfers of all blobs together and completes when all have ended; then the
    //! first failure in blob order, if any, is raised.
    template <typename TKey>
    [[nodiscard]] static QCoro::Task<> Transfer(const BlobTransferer<TKey>& transferer,
                                                std::vector<typename BlobTransferer<TKey>::BlobPtr> blobs,
                                                std::stop_token ct = {})
    {
        std::vector<QCoro::Task<>> transfers;
        transfers.reserve(blobs.size());
        for (auto& blob : blobs)
            transfers.push_back(transferer.Transfer(std::move(blob), ct));
        return Common::Threading::WhenAll(std::move(transfers));
    }

    //! The same for blobs given one by one.
    template <typename TKey, typename... Blobs>
    [[nodiscard]] static QCoro::Task<> Transfer(const BlobTransferer<TKey>& transferer, std::stop_token ct,
                                                Blobs... blobs)
    {
        return Transfer(transferer,
                        std::vector<typename BlobTransferer<TKey>::BlobPtr>{std::move(blobs)...},
                        std::move(ct));
    }
};

} // namespace Lumivast::BlobStorage::Transfer
