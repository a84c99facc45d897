#pragma once

#include "Lumivast.EntityModel.Synchronization/EntityIdentity.h"

#include <QCoro/QCoroTask>

#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Implementations::IdentityGuided {

//! Every (id, version) of the record type T that a source knows.
template <typename T>
class IEntityIdentityFetcher
{
public:
    virtual ~IEntityIdentityFetcher() = default;

    [[nodiscard]] virtual QCoro::Task<std::vector<EntityIdentity>> FetchAllEntityIdentities(std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::IdentityGuided
