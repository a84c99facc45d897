#pragma once

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.EntityModel.Sqlite/Queries/AsyncTableQueryExt.h"
#include "Lumivast.EntityModel/Generics/IEntityQuery.h"

#include <memory>
#include <stop_token>
#include <utility>

namespace Lumivast::EntityModel::SQLite {

//! The entity query of the SQLite repositories: composing builds new asynchronous table queries
//! and never touches the database; Fetch and Count each run one statement as a job on the
//! connection's executor. Immutable; may be shared between tasks.
template <typename T>
class SqliteEntityQuery : public Generics::IEntityQuery<T>
{
public:
    using typename Generics::IEntityQuery<T>::PredicateExpr;
    using typename Generics::IEntityQuery<T>::OrderExpr;
    using typename Generics::IEntityQuery<T>::EntityList;

    //! ArgumentNullException("tableQuery") for none.
    explicit SqliteEntityQuery(std::shared_ptr<const Queries::AsyncTableQueryExt<T>> tableQuery)
        : _tableQuery(std::move(tableQuery))
    {
        Common::SimpleContracts::RequiresNotNull(_tableQuery, QStringLiteral("tableQuery"));
    }

    //! A new query over the given asynchronous query.
    [[nodiscard]] static std::shared_ptr<SqliteEntityQuery> NewInstance(std::shared_ptr<const Queries::AsyncTableQueryExt<T>> tableQuery)
    {
        return std::make_shared<SqliteEntityQuery>(std::move(tableQuery));
    }

    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> Where(PredicateExpr predicate) override
    {
        return Next(_tableQuery->Where(predicate));
    }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> Skip(std::int32_t n) override { return Next(_tableQuery->Skip(n)); }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> Take(std::int32_t n) override { return Next(_tableQuery->Take(n)); }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> OrderBy(OrderExpr orderExpression) override
    {
        return Next(_tableQuery->OrderBy(orderExpression));
    }
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> OrderByDescending(OrderExpr orderExpression) override
    {
        return Next(_tableQuery->OrderByDescending(orderExpression));
    }

    //! The number of entities the conditions select; Skip and Take do not cut it.
    [[nodiscard]] QCoro::Task<std::int32_t> Count() override { return _tableQuery->CountAsync(); }
    [[nodiscard]] QCoro::Task<EntityList> Fetch() override { return Fetch(std::stop_token()); }
    //! The token is accepted but not observed: a started fetch runs to its end.
    [[nodiscard]] QCoro::Task<EntityList> Fetch(std::stop_token /*cancellationToken*/) override
    {
        return _tableQuery->ToListAsync();
    }

    [[nodiscard]] const Queries::AsyncTableQueryExt<T>& TableQuery() const noexcept { return *_tableQuery; }

private:
    [[nodiscard]] static std::shared_ptr<Generics::IEntityQuery<T>> Next(Queries::AsyncTableQueryExt<T> query)
    {
        return NewInstance(std::make_shared<const Queries::AsyncTableQueryExt<T>>(std::move(query)));
    }

    std::shared_ptr<const Queries::AsyncTableQueryExt<T>> _tableQuery;
};

} // namespace Lumivast::EntityModel::SQLite
