/*
 * Declares two separate asynchronous contracts under one variadic name, where the number of type
 * arguments selects the specialization and two or more leave only the undefined primary template.
 */
#pragma once

#include "Lumivast.ContentModel/Collections/Diff/IDictionaryDifferentiator.h"
#include "Lumivast.ContentModel/Collections/Diff/IEnumerableDifferences.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>

namespace Lumivast::ContentModel::Collections::Diff::Persistency {

//! Writes differences away: `IDictionaryDifferencesPersister<>` those of every type of a
//! dictionary comparison, `IDictionaryDifferencesPersister<T>` those of the type `T`.
template <typename... T>
class IDictionaryDifferencesPersister;

template <>
class IDictionaryDifferencesPersister<>
{
public:
    virtual ~IDictionaryDifferencesPersister() = default;

    // The differences come by reference, so the caller keeps them alive until the task has
    // finished.
    [[nodiscard]] virtual QCoro::Task<void> PersistDifferences(
        const TypedDifferences& allDifferences, std::stop_token cancellationToken) = 0;
};

template <typename T>
class IDictionaryDifferencesPersister<T>
{
public:
    virtual ~IDictionaryDifferencesPersister() = default;

    // Shared ownership lets an implementation hold the differences across its suspension points.
    [[nodiscard]] virtual QCoro::Task<void> PersistDifferences(
        std::shared_ptr<const IEnumerableDifferences<T>> differences,
        std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::ContentModel::Collections::Diff::Persistency
