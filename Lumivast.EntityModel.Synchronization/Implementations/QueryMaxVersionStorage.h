#pragma once

#include "Lumivast.EntityModel.Synchronization/IVersionStorage.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationContext.h"
#include "Lumivast.EntityModel/IEntityManager.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations {

//! The highest version of a record type derived from its stored rows (the maximum of their
//! "Version", 0 without rows); storing a version does nothing. The library offers it; the run
//! keeps its versions in the version table instead.
class QueryMaxVersionStorage final : public IVersionStorage
{
public:
    //! ArgumentNullException("entityManager") for none (also for a context without one).
    explicit QueryMaxVersionStorage(std::shared_ptr<EntityModel::IEntityManager> entityManager);
    explicit QueryMaxVersionStorage(const Services::Synchronization::ISynchronizationContext& context);

    using IVersionStorage::GetCurrentMaxVersion;
    using IVersionStorage::SetCurrentMaxVersion;

    [[nodiscard]] QCoro::Task<qint64> GetCurrentMaxVersion(const std::type_info& type,
                                                           std::stop_token cancellationToken) override;
    [[nodiscard]] QCoro::Task<void> SetCurrentMaxVersion(const std::type_info& type, qint64 version,
                                                         std::stop_token cancellationToken) override;

private:
    const std::shared_ptr<EntityModel::IEntityManager> _entityManager;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations
