/*
 * Adds transactions to the repository registry by passing them to a transactionable that must be
 * given at construction.
 */
#include "Lumivast.EntityModel/Implementations/EntityManager.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Implementations {

namespace {

// Lets both constructors reject null inside their initialiser lists, so _transactionable never
// starts out null.
std::shared_ptr<Transactional::ITransactionable> Checked(std::shared_ptr<Transactional::ITransactionable> transactionable)
{
    if (!transactionable)
        throw Common::System::ArgumentNullException(QStringLiteral("transactionable"));
    return transactionable;
}

} // namespace

EntityManager::EntityManager(std::shared_ptr<Transactional::ITransactionable> transactionable)
    : _transactionable(Checked(std::move(transactionable)))
{
}

// The base is built first, so a null repository is reported before a null transactionable.
EntityManager::EntityManager(std::shared_ptr<Transactional::ITransactionable> transactionable,
                             const std::vector<Registration>& repositories)
    : BaseEntityManager(repositories)
    , _transactionable(Checked(std::move(transactionable)))
{
}

QCoro::Task<std::unique_ptr<Transactional::ITransaction>> EntityManager::BeginTransactionAsync(std::stop_token cancellationToken)
{
    // Returned without being awaited; the token is passed on unexamined.
    return _transactionable->BeginTransactionAsync(std::move(cancellationToken));
}

} // namespace Lumivast::EntityModel::Implementations
