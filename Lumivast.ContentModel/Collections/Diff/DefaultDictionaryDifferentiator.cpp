/*
 * Compares two maps from type to object list by splitting the work per type and joining the
 * outcomes into one map. The map-level FindDifferences settles a missing side through
 * NewDirectDifferences; otherwise it starts the per-type overload for each type and then awaits
 * the tasks in type order. That overload sends a type with objects on both sides through RunOnPool
 * and answers the others on the spot. A failure inside a job comes back in JobResult, is rethrown
 * by AwaitJob and surfaces where the map-level method awaits that type.
 */
#include "Lumivast.ContentModel/Collections/Diff/DefaultDictionaryDifferentiator.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.ContentModel/Collections/Diff/DefaultEnumerableDifferentiator.h"
#include "Lumivast.ContentModel/Collections/Diff/EnumerableDifferences.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace Lumivast::ContentModel::Collections::Diff {

namespace {

using Differences = std::shared_ptr<IEnumerableDifferences<>>;

// What a pool job hands back: the comparison's task, or the failure that kept it from being
// made. A pool future keeps only QException-derived failures, so the failure travels as a value.
struct JobResult
{
    // A QCoro task can only be moved, so the shared pointer is what keeps JobResult copyable.
    // Either this or `failure` is set, never both.
    std::shared_ptr<QCoro::Task<Differences>> task;
    std::exception_ptr failure;
};

// Waits twice: first for the pool job to hand over its result, then for the comparison task inside
// it. The future is taken by value so that the coroutine frame owns it across the suspension.
QCoro::Task<Differences> AwaitJob(QFuture<JobResult> job)
{
    JobResult result = co_await job;
    if (result.failure)
        std::rethrow_exception(result.failure);
    co_return co_await std::move(*result.task);
}

// Starts the comparison on the global pool. Not a coroutine: the closure and the future are
// built out here, never inside a co_await expression.
QCoro::Task<Differences> RunOnPool(std::shared_ptr<IEnumerableDifferentiator<>> differentiator,
                                   std::vector<BoxedObject> oldObjects,
                                   std::vector<BoxedObject> newObjects, std::stop_token token)
{
    QFuture<JobResult> job = QtConcurrent::run(
        [differentiator = std::move(differentiator), oldObjects = std::move(oldObjects),
         newObjects = std::move(newObjects), token = std::move(token)]() -> JobResult {
            try {
                // A job that has not started when the token is cancelled never runs.
                Common::Threading::ThrowIfCancellationRequested(token);
                return {std::make_shared<QCoro::Task<Differences>>(
                            differentiator->FindDifferences(oldObjects, newObjects)),
                        nullptr};
            } catch (...) {
                // Catches the cancellation and whatever the FindDifferences call throws directly.
                // A failure stored inside the returned task passes by here and rises at the second
                // await in AwaitJob.
                return {nullptr, std::current_exception()};
            }
        });
    return AwaitJob(std::move(job));
}

} // namespace

DefaultDictionaryDifferentiator::DefaultDictionaryDifferentiator(
    Differentiator defaultEnumerableDifferentiator)
    : _defaultEnumerableDifferentiator(std::move(defaultEnumerableDifferentiator))
{
    // Tests the member because the parameter has already been moved from.
    if (!_defaultEnumerableDifferentiator)
        throw Common::System::ArgumentNullException(QStringLiteral("defaultEnumerableDifferentiator"));
}

DefaultDictionaryDifferentiator::DefaultDictionaryDifferentiator()
    : DefaultDictionaryDifferentiator(std::make_shared<Diff::DefaultEnumerableDifferentiator<>>())
{
}

QCoro::Task<TypedDifferences> DefaultDictionaryDifferentiator::FindDifferences(
    std::shared_ptr<const TypedObjects> allOldObjects,
    std::shared_ptr<const TypedObjects> allNewObjects, std::stop_token cancellationToken)
{
    if (allOldObjects && !allNewObjects)
        co_return NewDirectDifferences(*allOldObjects, EnumerableDifference::Removed);
    if (!allOldObjects && allNewObjects)
        co_return NewDirectDifferences(*allNewObjects, EnumerableDifference::Added);
    // The two checks above have ruled out a single missing side, so a null here means both are
    // null and the result is empty. Below this point both maps exist.
    if (!allOldObjects)
        co_return TypedDifferences();

    // Old types come first, then the unseen new ones: old keys A, B and new keys B, C give A, B,
    // C.
    std::vector<std::type_index> types = allOldObjects->Keys();
    for (const std::type_index& type : allNewObjects->Keys()) {
        if (!allOldObjects->Contains(type))
            types.push_back(type);
    }

    // Every comparison starts before the first is awaited, so the types run side by side.
    std::vector<QCoro::Task<Differences>> comparisons;
    comparisons.reserve(types.size());
    for (const std::type_index& type : types) {
        // Stays without a value when the old side lacks the type. A found list is copied, so the
        // comparison owns its objects and can move them into the job.
        std::optional<std::vector<BoxedObject>> oldObjects;
        if (const auto* found = allOldObjects->TryGet(type))
            oldObjects = *found;
        std::optional<std::vector<BoxedObject>> newObjects;
        if (const auto* found = allNewObjects->TryGet(type))
            newObjects = *found;
        // QCoro tasks start when called, so this runs up to the first suspension. An exception,
        // such as an early cancellation, is stored in the task and not thrown out of this loop.
        comparisons.push_back(
            FindDifferences(type, std::move(oldObjects), std::move(newObjects), cancellationToken));
    }

    // All of them are awaited even when one fails; the first failure in type order is raised.
    TypedDifferences result;
    std::exception_ptr firstFailure;
    for (std::size_t index = 0; index < comparisons.size(); ++index) {
        try {
            Differences differences = co_await std::move(comparisons[index]);
            result.Add(types[index], std::move(differences));
        } catch (...) {
            // Later failures are dropped: if types 1 and 3 both fail, that of type 1 is raised,
            // even if type 3 failed sooner. The successful results are then discarded too.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    co_return result;
}

QCoro::Task<std::shared_ptr<IEnumerableDifferences<>>> DefaultDictionaryDifferentiator::FindDifferences(
    std::type_index type, std::optional<std::vector<BoxedObject>> oldObjects,
    std::optional<std::vector<BoxedObject>> newObjects, std::stop_token cancellationToken)
{
    // Checked here as well as in the job, because a type with objects on one side only never
    // reaches the pool.
    Common::Threading::ThrowIfCancellationRequested(cancellationToken);
    // An absent list and an empty one count alike: old {a} with an empty new list takes the
    // one-sided path and reports a as removed.
    const bool hasOld = oldObjects.has_value() && !oldObjects->empty();
    const bool hasNew = newObjects.has_value() && !newObjects->empty();
    if (hasOld && hasNew) {
        Differentiator differentiator = DifferentiatorForType(type);
        // Catches a null entry in the typed table, which DifferentiatorForType returns as it is
        // without falling back to the default.
        if (!differentiator)
            throw Common::System::ArgumentNullException(QStringLiteral("differentiator"));
        QCoro::Task<Differences> comparison =
            RunOnPool(std::move(differentiator), std::move(*oldObjects), std::move(*newObjects),
                      std::move(cancellationToken));
        co_return co_await std::move(comparison);
    }
    // One side only: its objects as they are, without the duplicate check.
    const std::vector<BoxedObject> none;
    // The constructor takes unmodified, added, removed and modified in that order, so the old
    // objects go third here and the new ones second below.
    if (hasOld)
        co_return std::make_shared<EnumerableDifferences<>>(none, none, std::move(*oldObjects), none);
    if (newObjects.has_value())
        co_return std::make_shared<EnumerableDifferences<>>(none, std::move(*newObjects), none, none);
    co_return std::make_shared<EnumerableDifferences<>>();
}

DefaultDictionaryDifferentiator::Differentiator DefaultDictionaryDifferentiator::DifferentiatorForType(
    std::type_index type) const
{
    if (const Differentiator* typed = _typedEnumerableDifferentiators.TryGet(type))
        return *typed;
    return _defaultEnumerableDifferentiator;
}

// Places objects through AddDifference, so a list holding two equal objects yields one entry,
// whereas the one-sided path of the per-type FindDifferences keeps both. A type with an empty list
// still gets an empty container.
TypedDifferences DefaultDictionaryDifferentiator::NewDirectDifferences(const TypedObjects& objects,
                                                                       EnumerableDifference difference)
{
    TypedDifferences result;
    for (const auto& [type, list] : objects) {
        auto differences = std::make_shared<EnumerableDifferences<>>();
        for (const BoxedObject& item : list)
            differences->AddDifference(difference, item);
        result.Add(type, std::move(differences));
    }
    return result;
}

} // namespace Lumivast::ContentModel::Collections::Diff
