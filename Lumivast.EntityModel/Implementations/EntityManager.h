#pragma once

#include "Lumivast.EntityModel/Implementations/BaseEntityManager.h"
#include "Lumivast.EntityModel/Transactional/ITransactionable.h"

#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Implementations {

//! An entity manager whose transactions are those of the transactionable it was built with.
class EntityManager : public BaseEntityManager
{
public:
    //! ArgumentNullException("transactionable") for none.
    explicit EntityManager(std::shared_ptr<Transactional::ITransactionable> transactionable);
    //! The repositories are registered first, then the transactionable is checked.
    EntityManager(std::shared_ptr<Transactional::ITransactionable> transactionable,
                  const std::vector<Registration>& repositories);

    [[nodiscard]] const std::shared_ptr<Transactional::ITransactionable>& Transactionable() const noexcept
    {
        return _transactionable;
    }

    //! The transactionable's task, unchanged.
    [[nodiscard]] QCoro::Task<std::unique_ptr<Transactional::ITransaction>>
    BeginTransactionAsync(std::stop_token cancellationToken = {}) override;

private:
    std::shared_ptr<Transactional::ITransactionable> _transactionable;
};

} // namespace Lumivast::EntityModel::Implementations
