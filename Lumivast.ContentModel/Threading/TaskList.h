#pragma once

#include "Lumivast.ContentModel/Threading/ProgressSink.h"
#include "Lumivast.ContentModel/Threading/TaskFunction.h"
#include "Lumivast.ContentModel/Threading/detail/TaskListExecution.h"
#include "Lumivast.ContentModel/Threading/detail/TaskListWorker.h"
#include "Lumivast.ContentModel/Threading/detail/WorkState.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCoro/QCoroGenerator>
#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace Lumivast::ContentModel::Threading {

//! Runs one task function over a list of inputs with a fixed number of concurrent workers, as
//! the task-list visitor does, and returns the outputs in input order whatever the order of
//! completion. A failure or cancellation returns no partial results.
template <typename TIn, typename TOut>
class TaskList : public TaskFunction<std::vector<TIn>, std::vector<TOut>>
{
public:
    //! One queued item: the input at `Index` and the shared array its output goes to.
    struct Work
    {
        Work(std::int32_t index, TIn param,
             std::shared_ptr<std::vector<std::optional<TOut>>> outValues)
            : Index(index)
            , Param(std::move(param))
            , OutValues(std::move(outValues))
        {
        }

        std::int32_t Index;
        TIn Param;
        std::shared_ptr<std::vector<std::optional<TOut>>> OutValues;
    };

private:
    // Runs the function on one input and stores its output at the input's index; distinct
    // workers write distinct indexes.
    struct WorkStep
    {
        std::shared_ptr<TaskFunction<TIn, TOut>> function;

        QCoro::Task<void> operator()(Work work, std::stop_token ct, ProgressSink progress) const
        {
            return Store(function, std::move(work), std::move(ct), std::move(progress));
        }

        static QCoro::Task<void> Store(std::shared_ptr<TaskFunction<TIn, TOut>> function, Work work,
                                       std::stop_token ct, ProgressSink progress)
        {
            using Common::Extensions::TaskExtensions;
            auto run = function->Run(std::move(work.Param), std::move(ct), std::move(progress));
            TOut output = co_await TaskExtensions::AnyContext(std::move(run));
            (*work.OutValues)[static_cast<std::size_t>(work.Index)].emplace(std::move(output));
        }
    };
    using Execution = detail::TaskListExecution<Work, WorkStep>;

public:
    using Worker = typename Execution::Worker;
    using WorkState = detail::WorkState;

    //! `concurrency` must be above 0 ("Need > 0 concurrency!", checked first), `function`
    //! present (NotNull).
    TaskList(std::shared_ptr<TaskFunction<TIn, TOut>> function, std::int32_t concurrency)
    {
        Common::SimpleContracts::Requires(concurrency > 0,
                                          QStringLiteral("Need > 0 concurrency!"));
        _function = Common::SimpleContracts::NotNull(std::move(function));
        _concurrency = concurrency;
    }

protected:
    QCoro::Task<std::vector<TOut>> Execute(std::vector<TIn> parameter, std::stop_token ct,
                                           ProgressSink progress) override
    {
        using Common::Extensions::TaskExtensions;
        const auto inputs = std::make_shared<const std::vector<TIn>>(std::move(parameter));
        const auto total = static_cast<std::int32_t>(inputs->size());
        auto outValues = std::make_shared<std::vector<std::optional<TOut>>>(inputs->size());
        auto makeItems = [inputs, outValues] { return Items(inputs, outValues); };
        auto run = Execution::Run(WorkStep{_function}, _concurrency, total, std::move(makeItems),
                                  std::move(ct), std::move(progress));
        co_await TaskExtensions::AnyContext(std::move(run));

        std::vector<TOut> outputs;
        outputs.reserve(outValues->size());
        for (std::optional<TOut>& output : *outValues) {
            if (!output) // every item ran when the workers ended normally
                throw Common::System::InvalidOperationException(
                    QStringLiteral("A task-list item has no output."));
            outputs.push_back(std::move(*output));
        }
        co_return outputs;
    }

private:
    // The work items in input order, each made when the producer reaches it.
    static QCoro::Generator<Work> Items(std::shared_ptr<const std::vector<TIn>> inputs,
                                        std::shared_ptr<std::vector<std::optional<TOut>>> outValues)
    {
        for (std::size_t index = 0; index < inputs->size(); ++index) {
            Work work(static_cast<std::int32_t>(index), (*inputs)[index], outValues);
            co_yield work;
        }
    }

    std::shared_ptr<TaskFunction<TIn, TOut>> _function;
    std::int32_t _concurrency = 1;
};

} // namespace Lumivast::ContentModel::Threading
