#pragma once

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"
#include "Lumivast.EntityModel.Synchronization/Extensions/SynchronizableStatusConstrainsExtensions.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/ISynchronizationContext.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::detail {

//! The status constraints of T in the run's context; absent ones fail NotNull.
template <typename T>
[[nodiscard]] std::shared_ptr<ISynchronizableStatusConstraints>
ConstraintsOf(const Services::Synchronization::ISynchronizationContext& context)
{
    return Common::SimpleContracts::NotNull(
        Common::SimpleContracts::NotNull(context.StatusConstraintsCollection())->template ConstraintsForSynchronizable<T>());
}

//! The first status of T with the meaning; SynchronizationSemanticException "Found no
//! synchronization status with {0} semantic in status constraints" when there is none.
template <typename T>
[[nodiscard]] SynchronizableStatus RequireStatus(const Services::Synchronization::ISynchronizationContext& context,
                                                 SynchronizationSemantics semantic)
{
    return Extensions::SynchronizableStatusConstrainsExtensions::EnforceFirstStatusWithSemantics(
        *ConstraintsOf<T>(context), semantic);
}

//! The identifier of the first status of T with the meaning, or a null text.
template <typename T>
[[nodiscard]] QString StatusIdentifierOrNull(const Services::Synchronization::ISynchronizationContext& context,
                                             SynchronizationSemantics semantic)
{
    const auto status = Extensions::SynchronizableStatusConstrainsExtensions::FirstStatusWithSemantics(
        *ConstraintsOf<T>(context), semantic);
    return status ? status->Identifier() : QString();
}

//! Flushes both writers, started together; fails with the first failure once both have ended.
template <typename A, typename B>
[[nodiscard]] QCoro::Task<void> FlushBoth(std::shared_ptr<A> first, std::shared_ptr<B> second)
{
    QCoro::Task<> firstFlush = first->Flush();
    QCoro::Task<> secondFlush = second->Flush();
    std::exception_ptr failure;
    try {
        co_await std::move(firstFlush);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await std::move(secondFlush);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction::detail
