/*
 * Works out the highest version from the rows on each call, so there is no second value to keep in
 * step with them; the record type is known only at run time, so the query is built from its
 * type_info.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/QueryMaxVersionStorage.h"

#include "Lumivast.Common/Linq/Expressions/Expression.h"
#include "Lumivast.Common/Linq/Expressions/MemberInfo.h"
#include "Lumivast.Common/SimpleContracts.h"

namespace Lumivast::EntityModel::Synchronization::Implementations {

QueryMaxVersionStorage::QueryMaxVersionStorage(std::shared_ptr<EntityModel::IEntityManager> entityManager)
    : _entityManager(std::move(entityManager))
{
    // The member is checked because the parameter has already been moved from; the context
    // constructor delegates here and so gets the same check.
    Common::SimpleContracts::RequiresNotNull(_entityManager, QStringLiteral("entityManager"));
}

QueryMaxVersionStorage::QueryMaxVersionStorage(const Services::Synchronization::ISynchronizationContext& context)
    : QueryMaxVersionStorage(context.EntityManager())
{
}

QCoro::Task<qint64> QueryMaxVersionStorage::GetCurrentMaxVersion(const std::type_info& type, std::stop_token cancellationToken)
{
    using namespace Common::Linq::Expressions;
    const auto repository = Common::SimpleContracts::NotNull(_entityManager->RepositoryFor(std::type_index(type)));
    QCoro::Task<std::int32_t> counted = repository->Count();
    // An empty table has no maximum, so the answer is 0 before the aggregate is asked for.
    if (co_await std::move(counted) <= 0)
        co_return 0;
    // Builds the selector row => row.Version by member name; the declared type qint64 matches the
    // result type of Max below.
    const auto row = Expression::Parameter(type);
    const auto version = Expression::Lambda(
        Expression::MakeMemberAccess(row, MemberInfo(QStringLiteral("Version"), MemberInfo::MemberKind::Property, typeid(qint64))),
        {row});
    QCoro::Task<qint64> maximum = repository->NonGenericAggregateQuery()->Max<qint64>(version, std::move(cancellationToken));
    co_return co_await std::move(maximum);
}

QCoro::Task<void> QueryMaxVersionStorage::SetCurrentMaxVersion(const std::type_info&, qint64, std::stop_token)
{
    co_return;
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations
