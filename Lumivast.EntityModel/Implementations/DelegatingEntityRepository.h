/*
 * Wraps one target repository and passes each operation to the same overload on it, handing the
 * target's task or query back as it is. Calls with T, PredicateExpr or EntityList go through the
 * stored typed pointer; calls with EntityObject, ExpressionPtr or ObjectList go through
 * NonGenericRepository, which casts the same object to its untyped interface. The constructors all
 * end in SetRepository, which checks for both interfaces before it stores the target, so the
 * untyped calls use the cast result without testing it. The target pointer is the only state.
 */
#pragma once

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.EntityModel/Generics/IEntityRepository.h"
#include "Lumivast.EntityModel/IEntityRepository.h"

#include <concepts>
#include <memory>
#include <utility>

namespace Lumivast::EntityModel::Implementations {

//! A repository of T that forwards every operation, typed and untyped, to another repository,
//! which must implement both interfaces. It adds nothing of its own: results and failures are
//! the target's. The target may be replaced; replacing it while operations run is the caller's
//! affair (nothing is locked).
template <typename T>
class DelegatingEntityRepository : public Generics::IEntityRepository<T>, public EntityModel::IEntityRepository
{
public:
    using TypedRepository = Generics::IEntityRepository<T>;
    using typename TypedRepository::PredicateExpr;
    using typename TypedRepository::EntityList;
    using ExpressionPtr = EntityModel::IEntityRepository::ExpressionPtr;
    using ObjectList = EntityModel::IEntityRepository::ObjectList;

    // Takes a pointer of exactly the typed interface. A pointer to a class with both interfaces
    // would convert equally well to this constructor and to the untyped one, an ambiguous call;
    // the constrained template below takes it instead and delegates here.
    explicit DelegatingEntityRepository(std::shared_ptr<TypedRepository> repository) { SetRepository(std::move(repository)); }
    //! A repository that implements both interfaces, given as its own type.
    template <typename R>
        requires(std::derived_from<R, TypedRepository> && !std::same_as<R, TypedRepository>)
    explicit DelegatingEntityRepository(std::shared_ptr<R> repository)
        : DelegatingEntityRepository(std::shared_ptr<TypedRepository>(std::move(repository)))
    {
    }
    //! The untyped repository must be a typed repository of T as well (InvalidCastException).
    explicit DelegatingEntityRepository(const std::shared_ptr<EntityModel::IEntityRepository>& repository)
    {
        // A cast across to the sibling interface of the same object; the result shares ownership
        // with the argument.
        std::shared_ptr<TypedRepository> typed = std::dynamic_pointer_cast<TypedRepository>(repository);
        // A null argument also gives a null cast result. Testing repository first lets it pass, so
        // that it is reported as a missing value by SetRepository and not as a wrong type.
        if (repository && !typed)
            throw Common::System::InvalidCastException(
                QStringLiteral("The given repository is no repository of %1").arg(Common::System::FullTypeName<T>()));
        // For a null argument typed is still null here, and SetRepository raises the error.
        SetRepository(std::move(typed));
    }

    // The reference is to the member itself, so after SetRepository it shows the new target. Copy
    // the pointer to hold on to the present one.
    [[nodiscard]] const std::shared_ptr<TypedRepository>& Repository() const noexcept { return _repository; }
    //! ArgumentNullException("value") for none; ArgumentException when the value does not also
    //! implement the untyped interface.
    void SetRepository(std::shared_ptr<TypedRepository> value)
    {
        // Must come before the interface check: casting null gives null, which would be reported
        // as a missing interface.
        Common::SimpleContracts::RequiresNotNull(value, QStringLiteral("value"));
        // Tests the very cast that NonGenericRepository repeats later. Without it, a target with
        // only the typed interface would be accepted here and the first untyped call would go
        // through a null pointer.
        Common::SimpleContracts::Requires<Common::System::ArgumentException>(
            std::dynamic_pointer_cast<EntityModel::IEntityRepository>(value) != nullptr,
            QStringLiteral("The given value does not implement the IEntityRepository interface"));
        // Reached only when both checks have passed, so a rejected value leaves the former target
        // in place.
        _repository = std::move(value);
    }
    //! The target seen through its untyped interface.
    [[nodiscard]] std::shared_ptr<EntityModel::IEntityRepository> NonGenericRepository() const
    {
        // Cast afresh on each call instead of kept in a second field, so the typed and the untyped
        // view cannot come to point at different targets.
        return std::dynamic_pointer_cast<EntityModel::IEntityRepository>(_repository);
    }

    // Counting ---------------------------------------------------------------------------------
    [[nodiscard]] QCoro::Task<std::int32_t> Count() override { return _repository->Count(); }
    // The predicate's type picks the route: PredicateExpr goes to the typed interface,
    // ExpressionPtr in the next overload to the untyped one. The predicate is not examined here in
    // either case.
    [[nodiscard]] QCoro::Task<std::int32_t> Count(PredicateExpr predicate) override
    {
        return _repository->Count(std::move(predicate));
    }
    [[nodiscard]] QCoro::Task<std::int32_t> Count(ExpressionPtr predicate) override
    {
        return NonGenericRepository()->Count(std::move(predicate));
    }

    // Typed fetching ---------------------------------------------------------------------------
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate) override
    {
        // Calls the target's overload without a token rather than passing an empty one, so the
        // target's own overload for this form is the one that runs. The other pairs with and
        // without a token do the same.
        return _repository->Fetch(std::move(predicate));
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit) override
    {
        return _repository->Fetch(std::move(predicate), limit);
    }
    // Limit and offset travel as given, with no range check; what zero or a negative number does
    // is up to the target.
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit, std::int32_t offset) override
    {
        return _repository->Fetch(std::move(predicate), limit, offset);
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::stop_token cancellationToken) override
    {
        // The token handed on shares its stop state with the caller's, so a stop request reaches
        // the target directly. It is not looked at here: a token already stopped is still
        // forwarded.
        return _repository->Fetch(std::move(predicate), std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit,
                                                std::stop_token cancellationToken) override
    {
        // No offset is filled in here; the default is left to the target's overload.
        return _repository->Fetch(std::move(predicate), limit, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<EntityList> Fetch(PredicateExpr predicate, std::int32_t limit, std::int32_t offset,
                                                std::stop_token cancellationToken) override
    {
        return _repository->Fetch(std::move(predicate), limit, offset, std::move(cancellationToken));
    }
    // This is no coroutine: the target's task is returned without being awaited, so its result,
    // empty or not, and any failure it carries reach the caller untouched.
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FetchOne(PredicateExpr predicate) override
    {
        return _repository->FetchOne(std::move(predicate));
    }
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>> FetchOne(PredicateExpr predicate, std::stop_token cancellationToken) override
    {
        return _repository->FetchOne(std::move(predicate), std::move(cancellationToken));
    }
    // The query is made by the target current at the time of the call. This class keeps no hold on
    // it, so a later SetRepository does not redirect it.
    [[nodiscard]] std::shared_ptr<Generics::IEntityQuery<T>> Query() override { return _repository->Query(); }
    [[nodiscard]] std::shared_ptr<Generics::IEntityAggregateQuery<T>> AggregateQuery() override
    {
        return _repository->AggregateQuery();
    }

    // Untyped fetching -------------------------------------------------------------------------
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate) override
    {
        // The temporary pointer from NonGenericRepository lives only until the target has returned
        // its task. After that this class holds the target through _repository alone.
        return NonGenericRepository()->Fetch(std::move(predicate));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit) override
    {
        return NonGenericRepository()->Fetch(std::move(predicate), limit);
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit, std::int32_t offset) override
    {
        return NonGenericRepository()->Fetch(std::move(predicate), limit, offset);
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Fetch(std::move(predicate), std::move(cancellationToken));
    }
    // Keep the argument order in step with the typed overloads: limit and offset are both
    // std::int32_t, so swapping them when forwarding would still compile.
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit,
                                                std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Fetch(std::move(predicate), limit, std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Fetch(ExpressionPtr predicate, std::int32_t limit, std::int32_t offset,
                                                std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Fetch(std::move(predicate), limit, offset, std::move(cancellationToken));
    }
    // Answers an EntityObject where the typed twin answers a std::shared_ptr<T>; no conversion
    // between the two takes place here, as each form is produced by the target's own method.
    [[nodiscard]] QCoro::Task<EntityObject> FetchOne(ExpressionPtr predicate) override
    {
        return NonGenericRepository()->FetchOne(std::move(predicate));
    }
    [[nodiscard]] QCoro::Task<EntityObject> FetchOne(ExpressionPtr predicate, std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->FetchOne(std::move(predicate), std::move(cancellationToken));
    }
    // Needs its own name because overloads cannot differ in their result alone; the typed
    // counterpart is AggregateQuery above.
    [[nodiscard]] std::shared_ptr<EntityModel::IEntityAggregateQuery> NonGenericAggregateQuery() override
    {
        return NonGenericRepository()->NonGenericAggregateQuery();
    }

    // Writing ----------------------------------------------------------------------------------
    [[nodiscard]] QCoro::Task<bool> Insert(std::shared_ptr<T> entity) override { return _repository->Insert(std::move(entity)); }
    // The list is taken by value and moved on, so a caller that moves its list in causes no copy
    // of the elements on this side. The returned list is the target's, not the argument.
    [[nodiscard]] QCoro::Task<EntityList> Insert(EntityList entities) override
    {
        return _repository->Insert(std::move(entities));
    }
    [[nodiscard]] QCoro::Task<bool> Insert(std::shared_ptr<T> entity, std::stop_token cancellationToken) override
    {
        return _repository->Insert(std::move(entity), std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<EntityList> Insert(EntityList entities, std::stop_token cancellationToken) override
    {
        return _repository->Insert(std::move(entities), std::move(cancellationToken));
    }
    // Nothing here checks that the object holds a T; a foreign entity reaches the target's untyped
    // Insert like any other.
    [[nodiscard]] QCoro::Task<bool> Insert(EntityObject entity) override
    {
        return NonGenericRepository()->Insert(std::move(entity));
    }
    // Goes to the target's list overload in a single call. Looping over the single insert instead
    // would bypass whatever the target does for a batch.
    [[nodiscard]] QCoro::Task<ObjectList> Insert(ObjectList entities) override
    {
        return NonGenericRepository()->Insert(std::move(entities));
    }
    [[nodiscard]] QCoro::Task<bool> Insert(EntityObject entity, std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Insert(std::move(entity), std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Insert(ObjectList entities, std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Insert(std::move(entities), std::move(cancellationToken));
    }

    // The update overloads split as the inserts do: the entity's static type selects the typed or
    // the untyped interface, and the target alone decides the result.
    [[nodiscard]] QCoro::Task<bool> Update(std::shared_ptr<T> entity) override { return _repository->Update(std::move(entity)); }
    [[nodiscard]] QCoro::Task<EntityList> Update(EntityList entities) override
    {
        return _repository->Update(std::move(entities));
    }
    [[nodiscard]] QCoro::Task<bool> Update(std::shared_ptr<T> entity, std::stop_token cancellationToken) override
    {
        return _repository->Update(std::move(entity), std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<EntityList> Update(EntityList entities, std::stop_token cancellationToken) override
    {
        return _repository->Update(std::move(entities), std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<bool> Update(EntityObject entity) override
    {
        return NonGenericRepository()->Update(std::move(entity));
    }
    // The list is passed whole and in its order, an empty one included; there is no shortcut for
    // having nothing to update.
    [[nodiscard]] QCoro::Task<ObjectList> Update(ObjectList entities) override
    {
        return NonGenericRepository()->Update(std::move(entities));
    }
    [[nodiscard]] QCoro::Task<bool> Update(EntityObject entity, std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Update(std::move(entity), std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Update(ObjectList entities, std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Update(std::move(entities), std::move(cancellationToken));
    }

    [[nodiscard]] QCoro::Task<bool> Delete(std::shared_ptr<T> entity) override { return _repository->Delete(std::move(entity)); }
    [[nodiscard]] QCoro::Task<bool> Delete(std::shared_ptr<T> entity, std::stop_token cancellationToken) override
    {
        return _repository->Delete(std::move(entity), std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<EntityList> Delete(EntityList entities) override
    {
        return _repository->Delete(std::move(entities));
    }
    [[nodiscard]] QCoro::Task<EntityList> Delete(EntityList entities, std::stop_token cancellationToken) override
    {
        return _repository->Delete(std::move(entities), std::move(cancellationToken));
    }
    // Answers a number where the entity overloads answer a bool or a list. It exists on the typed
    // side only, so there is no ExpressionPtr counterpart to keep in step.
    [[nodiscard]] QCoro::Task<std::int32_t> Delete(PredicateExpr predicate) override
    {
        return _repository->Delete(std::move(predicate));
    }
    [[nodiscard]] QCoro::Task<std::int32_t> Delete(PredicateExpr predicate, std::stop_token cancellationToken) override
    {
        return _repository->Delete(std::move(predicate), std::move(cancellationToken));
    }
    // Back to the untyped interface: from here on the overloads depend on the cast in
    // NonGenericRepository.
    [[nodiscard]] QCoro::Task<bool> Delete(EntityObject entity) override
    {
        return NonGenericRepository()->Delete(std::move(entity));
    }
    [[nodiscard]] QCoro::Task<bool> Delete(EntityObject entity, std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Delete(std::move(entity), std::move(cancellationToken));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Delete(ObjectList entities) override
    {
        return NonGenericRepository()->Delete(std::move(entities));
    }
    [[nodiscard]] QCoro::Task<ObjectList> Delete(ObjectList entities, std::stop_token cancellationToken) override
    {
        return NonGenericRepository()->Delete(std::move(entities), std::move(cancellationToken));
    }

private:
    // Shared with whoever else holds the target. SetRepository is the only method that assigns it,
    // and it never stores null or a target without the untyped interface; the forwarding methods
    // dereference it on that ground.
    std::shared_ptr<TypedRepository> _repository;
};

} // namespace Lumivast::EntityModel::Implementations
