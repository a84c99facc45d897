#pragma once

#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.ContentModel/Progress/SteppedProgress.h"
#include "Lumivast.ContentModel/Threading/ImmediateProgress.h"
#include "Lumivast.ContentModel/Threading/TaskFunction.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"
#include "Lumivast.Common/Threading/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <any>
#include <concepts>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Threading {

namespace detail {

//! Opens the list constructor of TaskChain to chains only.
class TaskChainListKey
{
    template <typename, typename>
    friend class Threading::TaskChain;
    TaskChainListKey() = default;
};

} // namespace detail

//! Task functions run one after another, the output of each the input of the next, each one step
//! of the chain's stepped progress. The chain is a task function itself, immutable: `Add` returns
//! a new chain and leaves this one as it was, so one prefix can be extended in several ways.
//! Only functions whose input is the chain's output can be added; a mismatch does not compile.
//!
//! Progress of a chain of n functions: (0 of n); while function k runs, (k of n) with the
//! function's state as the only child, as often as it reports; after function k, (k + 1 of n).
//! The token is looked at after each function only (and by the functions themselves): a chain
//! always runs its first function, and a cancellation that the last function ignored still
//! fails the chain after its last step was reported. A failing function ends the chain at once.
template <typename TIn, typename TOut>
class TaskChain : public TaskFunction<TIn, TOut>
{
    static_assert(std::is_copy_constructible_v<TIn> && std::is_copy_constructible_v<TOut>,
                  "values passed along a chain must be copyable");

public:
    using FunctionList = std::vector<std::shared_ptr<TaskFunction<>>>;

    //! The chain of `func` alone; ArgumentNullException("func") when it is null.
    explicit TaskChain(std::shared_ptr<TaskFunction<TIn, TOut>> func)
        : _tasks(std::make_shared<const FunctionList>(FunctionList{Checked(std::move(func))}))
    {
    }
    //! A chain over a ready list; for chains only.
    TaskChain(detail::TaskChainListKey, std::shared_ptr<const FunctionList> tasks) noexcept
        : _tasks(std::move(tasks))
    {
    }

    //! A new chain: this one's functions followed by `func`, whose input must be this chain's
    //! output. ArgumentNullException("func") when it is null.
    template <typename TFunction>
        requires std::derived_from<TFunction,
                                   TaskFunction<TOut, typename TFunction::OutputType>>
    [[nodiscard]] std::shared_ptr<TaskChain<TIn, typename TFunction::OutputType>>
    Add(std::shared_ptr<TFunction> func) const
    {
        using TNewOut = typename TFunction::OutputType;
        std::shared_ptr<TaskFunction<>> next = Checked(std::shared_ptr<TaskFunction<TOut, TNewOut>>(
            std::move(func)));
        auto tasks = std::make_shared<FunctionList>(*_tasks);
        tasks->push_back(std::move(next));
        return std::make_shared<TaskChain<TIn, TNewOut>>(detail::TaskChainListKey(),
                                                         std::move(tasks));
    }

    //! The number of functions (at least 1).
    [[nodiscard]] std::size_t Count() const noexcept { return _tasks->size(); }

protected:
    QCoro::Task<TOut> Execute(TIn parameter, std::stop_token ct, ProgressSink progress) override
    {
        using Common::Extensions::TaskExtensions;
        using Progress::ProgressState;
        const std::shared_ptr<const FunctionList> tasks = _tasks; // the run keeps its list alive
        auto stepped = std::make_shared<Progress::SteppedProgress>(
            static_cast<std::int32_t>(tasks->size()), std::move(progress));
        stepped->Start();
        // Every function reports into this one sink, so each of its states reaches `progress` at
        // once as the current step with that state as the only child.
        const ProgressSink subProgress = std::make_shared<ImmediateProgress<ProgressState>>(
            [stepped](const ProgressState& state) { stepped->SubProgress(state); });

        std::any current(std::move(parameter));
        for (const std::shared_ptr<TaskFunction<>>& task : *tasks) {
            auto run = task->RunUnsafe(std::move(current), ct, subProgress);
            current = co_await TaskExtensions::AnyContext(std::move(run));
            stepped->Next();
            Common::Threading::ThrowIfCancellationRequested(ct);
        }
        TOut* result = std::any_cast<TOut>(&current);
        if (result == nullptr)
            throw Common::System::InvalidCastException(
                QStringLiteral("Unable to cast object of type '%1' to type '%2'.")
                    .arg(Common::System::FullTypeName(current.type()),
                         Common::System::FullTypeName<TOut>()));
        co_return std::move(*result);
    }

private:
    template <typename TFunction>
    static std::shared_ptr<TFunction> Checked(std::shared_ptr<TFunction> func)
    {
        Common::SimpleContracts::RequiresNotNull(func, QStringLiteral("func"));
        return func;
    }

    std::shared_ptr<const FunctionList> _tasks;
};

} // namespace Lumivast::ContentModel::Threading
