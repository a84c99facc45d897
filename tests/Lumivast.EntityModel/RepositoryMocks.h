/*
 * Supplies two small entities, helpers that make finished or failing tasks, and gmock repositories
 * over any entity type. One mock implements the typed interface alone; the other derives from it
 * and adds the untyped interface, so a test can hand over the same object through either. A call
 * lands on the overload chosen by its argument types, where a test has set an expectation and can
 * answer it with Ready or Failing.
 */
#pragma once

// Repositories that record their calls, for the registry and the forwarding repository.

#include "Lumivast.EntityModel/Generics/IEntityRepository.h"
#include "Lumivast.EntityModel/IEntityRepository.h"

#include <QCoro/QCoroTask>

#include <boost/describe.hpp>

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Lumivast::EntityModel::Tests {

struct Tool
{
    std::int64_t Id = 0;
    QString Name;
};
// Lists the members for Boost.Describe. A field added to the struct stays unknown to that
// reflection until it is added here as well.
BOOST_DESCRIBE_STRUCT(Tool, (), (Id, Name))

struct Part
{
    std::int64_t Id = 0;
};
// The empty parentheses say that there are no base classes to describe.
BOOST_DESCRIBE_STRUCT(Part, (), (Id))

//! A finished task with the value.
template <typename T>
QCoro::Task<T> Ready(T value)
{
    // The value is a by-value parameter, so it lives in the coroutine frame and does not depend on
    // the caller's variable.
    co_return value;
}

//! A task that fails with the exception.
template <typename T, typename E>
QCoro::Task<T> Failing(E error)
{
    // Thrown inside a coroutine body, so the task stores the exception and it surfaces where the
    // task is awaited, not at the call.
    throw error;
    // Never reached, but it makes the function a coroutine. Without it the throw would leave the
    // call directly and no task would carry the failure. T must be default constructible for this
    // line.
    co_return T{};
}

//! A typed repository only: it does not implement the untyped interface.
template <typename T>
class TypedRepositoryMock : public Generics::IEntityRepository<T>
{
public:
    using Predicate = Common::Linq::Expressions::PredicateExpr<T>;
    using List = std::vector<std::shared_ptr<T>>;

    // Expectations belong to one signature. A call sent to a neighbouring overload, such as the
    // one without the stop token, does not satisfy an expectation set on this one.
    MOCK_METHOD(QCoro::Task<std::int32_t>, Count, (), (override));
    MOCK_METHOD(QCoro::Task<std::int32_t>, Count, (Predicate), (override));
    MOCK_METHOD(QCoro::Task<List>, Fetch, (Predicate), (override));
    MOCK_METHOD(QCoro::Task<List>, Fetch, (Predicate, std::int32_t), (override));
    MOCK_METHOD(QCoro::Task<List>, Fetch, (Predicate, std::int32_t, std::int32_t), (override));
    MOCK_METHOD(QCoro::Task<List>, Fetch, (Predicate, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<List>, Fetch, (Predicate, std::int32_t, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<List>, Fetch, (Predicate, std::int32_t, std::int32_t, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<std::shared_ptr<T>>, FetchOne, (Predicate), (override));
    MOCK_METHOD(QCoro::Task<std::shared_ptr<T>>, FetchOne, (Predicate, std::stop_token), (override));
    // Returns the query object directly and not through a task. With no action set, gmock's
    // default here is an empty pointer.
    MOCK_METHOD(std::shared_ptr<Generics::IEntityQuery<T>>, Query, (), (override));
    MOCK_METHOD(std::shared_ptr<Generics::IEntityAggregateQuery<T>>, AggregateQuery, (), (override));
    MOCK_METHOD(QCoro::Task<bool>, Insert, (std::shared_ptr<T>), (override));
    MOCK_METHOD(QCoro::Task<List>, Insert, (List), (override));
    MOCK_METHOD(QCoro::Task<bool>, Insert, (std::shared_ptr<T>, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<List>, Insert, (List, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<bool>, Update, (std::shared_ptr<T>), (override));
    MOCK_METHOD(QCoro::Task<List>, Update, (List), (override));
    MOCK_METHOD(QCoro::Task<bool>, Update, (std::shared_ptr<T>, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<List>, Update, (List, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<bool>, Delete, (std::shared_ptr<T>), (override));
    MOCK_METHOD(QCoro::Task<bool>, Delete, (std::shared_ptr<T>, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<List>, Delete, (List), (override));
    MOCK_METHOD(QCoro::Task<List>, Delete, (List, std::stop_token), (override));
    // The Delete overloads with one argument differ only in its type, so an expectation has to
    // name that type, for example with testing::An.
    MOCK_METHOD(QCoro::Task<std::int32_t>, Delete, (Predicate), (override));
    MOCK_METHOD(QCoro::Task<std::int32_t>, Delete, (Predicate, std::stop_token), (override));
};

//! A repository of both forms, as every repository of the system is.
template <typename T>
class RepositoryMock : public TypedRepositoryMock<T>, public EntityModel::IEntityRepository
{
public:
    using Expression = Common::Linq::Expressions::ExpressionPtr;
    using Objects = std::vector<EntityObject>;
    using TypedRepositoryMock<T>::Count;
    using TypedRepositoryMock<T>::Fetch;
    using TypedRepositoryMock<T>::FetchOne;
    using TypedRepositoryMock<T>::Insert;
    using TypedRepositoryMock<T>::Update;
    using TypedRepositoryMock<T>::Delete;
    using TypedRepositoryMock<T>::gmock_Count;
    using TypedRepositoryMock<T>::gmock_Fetch;
    using TypedRepositoryMock<T>::gmock_FetchOne;
    using TypedRepositoryMock<T>::gmock_Insert;
    using TypedRepositoryMock<T>::gmock_Update;
    using TypedRepositoryMock<T>::gmock_Delete;

    // Declaring these names here would hide the typed overloads of the base, so the using lines
    // above bring back the methods and the gmock_ functions that EXPECT_CALL needs. Count()
    // without arguments has the same signature in the base; this one overrides it, so calls
    // through the typed interface land here too.
    MOCK_METHOD(QCoro::Task<std::int32_t>, Count, (), (override));
    MOCK_METHOD(QCoro::Task<std::int32_t>, Count, (Expression), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Fetch, (Expression), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Fetch, (Expression, std::int32_t), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Fetch, (Expression, std::int32_t, std::int32_t), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Fetch, (Expression, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Fetch, (Expression, std::int32_t, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Fetch, (Expression, std::int32_t, std::int32_t, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<EntityObject>, FetchOne, (Expression), (override));
    MOCK_METHOD(QCoro::Task<EntityObject>, FetchOne, (Expression, std::stop_token), (override));
    // Has a name of its own because AggregateQuery also takes no arguments, and C++ cannot
    // overload on the return type alone.
    MOCK_METHOD(std::shared_ptr<EntityModel::IEntityAggregateQuery>, NonGenericAggregateQuery, (), (override));
    // Entities cross the untyped interface as EntityObject; a caller gets the concrete type back
    // with Cast, as the forwarding test does.
    MOCK_METHOD(QCoro::Task<bool>, Insert, (EntityObject), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Insert, (Objects), (override));
    MOCK_METHOD(QCoro::Task<bool>, Insert, (EntityObject, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Insert, (Objects, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<bool>, Update, (EntityObject), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Update, (Objects), (override));
    MOCK_METHOD(QCoro::Task<bool>, Update, (EntityObject, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Update, (Objects, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<bool>, Delete, (EntityObject), (override));
    MOCK_METHOD(QCoro::Task<bool>, Delete, (EntityObject, std::stop_token), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Delete, (Objects), (override));
    MOCK_METHOD(QCoro::Task<Objects>, Delete, (Objects, std::stop_token), (override));
};

} // namespace Lumivast::EntityModel::Tests
