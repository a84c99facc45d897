#pragma once

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote {

//! Receives the rows a paged download hands over, one page after another and never
//! concurrently with itself.
template <typename T>
class IEntityFetchedHandler
{
public:
    virtual ~IEntityFetchedHandler() = default;

    //! The position of the page about to be handed over ("current_page" of "last_page").
    virtual void UpdateCount(std::int32_t current, std::int32_t total) = 0;
    [[nodiscard]] virtual QCoro::Task<void> EntityFetched(std::shared_ptr<T> newEntity,
                                                          std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<void> EntitiesFetched(std::vector<std::shared_ptr<T>> newEntities,
                                                            std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::Remote
