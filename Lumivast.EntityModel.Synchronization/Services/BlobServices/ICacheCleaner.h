#pragma once

#include <QCoro/QCoroTask>
#include <QUuid>

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::BlobServices {

//! The application's hook for cached blob content; the platform head implements it. The engine
//! has no implementation of its own.
class ICacheCleaner
{
public:
    virtual ~ICacheCleaner() = default;

    //! May discard cached content of every blob that is not among `guids`.
    [[nodiscard]] virtual QCoro::Task<> CleanCacheExceptFor(std::vector<QUuid> guids) = 0;

protected:
    ICacheCleaner() = default;
    ICacheCleaner(const ICacheCleaner&) = default;
    ICacheCleaner& operator=(const ICacheCleaner&) = default;
};

using ICacheCleanerPtr = std::shared_ptr<ICacheCleaner>;

} // namespace Lumivast::EntityModel::Synchronization::Services::BlobServices
