#pragma once

#include "Lumivast.ContentModel/Threading/ITaskListVisitorElements.h"
#include "Lumivast.ContentModel/Threading/ProgressSink.h"
#include "Lumivast.ContentModel/Threading/TaskFunction.h"
#include "Lumivast.ContentModel/Threading/detail/TaskListExecution.h"
#include "Lumivast.ContentModel/Threading/detail/TaskListWorker.h"
#include "Lumivast.ContentModel/Threading/detail/WorkState.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

namespace Lumivast::ContentModel::Threading {

//! Runs one task function over every element of a list with a fixed number of concurrent
//! workers fed through a bounded queue (room for 3 workers' worth of elements), and returns its
//! own input once every element was visited. It reports one tree: (finished of total) with the
//! state of each worker's element in work as a child; with the shared do-nothing sink no states
//! are built.
//!
//! A failing element ends its worker; the others go on with the remaining elements. When every
//! worker has failed, the producer stops feeding. After all workers have ended, the execution
//! fails with the first failure in worker order. On cancellation the producer stops and the
//! execution fails with the cancellation error, without the final report. Elements are not
//! retried. The visitor function is shared by all workers and must allow concurrent runs; the
//! sink may be called from several threads at once.
template <typename TInOut, typename TListElement>
class TaskListVisitor : public TaskFunction<TInOut, TInOut>
{
    // Runs the visitor function on one element; its result is not used.
    struct VisitStep
    {
        std::shared_ptr<TaskFunction<TListElement, TListElement>> visitor;

        QCoro::Task<TListElement> operator()(TListElement element, std::stop_token ct,
                                             ProgressSink progress) const
        {
            return visitor->Run(std::move(element), std::move(ct), std::move(progress));
        }
    };
    using Execution = detail::TaskListExecution<TListElement, VisitStep>;

public:
    using ElementFunction =
        std::function<std::shared_ptr<ITaskListVisitorElements<TListElement>>(const TInOut&)>;
    using Worker = typename Execution::Worker;
    using WorkState = detail::WorkState;

    //! `concurrency` must be above 0 ("Need > 0 concurrency!", checked first), `elementFunction`
    //! and `visitor` present (NotNull).
    TaskListVisitor(ElementFunction elementFunction,
                    std::shared_ptr<TaskFunction<TListElement, TListElement>> visitor,
                    std::int32_t concurrency)
    {
        Common::SimpleContracts::Requires(concurrency > 0,
                                          QStringLiteral("Need > 0 concurrency!"));
        _elementFunction = Common::SimpleContracts::NotNull(std::move(elementFunction));
        _visitor = Common::SimpleContracts::NotNull(std::move(visitor));
        _concurrency = concurrency;
    }

protected:
    QCoro::Task<TInOut> Execute(TInOut parameter, std::stop_token ct,
                                ProgressSink progress) override
    {
        using Common::Extensions::TaskExtensions;
        const std::shared_ptr<ITaskListVisitorElements<TListElement>> elements =
            _elementFunction(parameter);
        if (!elements)
            throw Common::System::NullReferenceException(
                QStringLiteral("The element function of the task-list visitor gave no elements."));
        const std::int32_t total = elements->Count();
        auto makeItems = [elements] { return elements->Elements(); };
        auto run = Execution::Run(VisitStep{_visitor}, _concurrency, total, std::move(makeItems),
                                  std::move(ct), std::move(progress));
        co_await TaskExtensions::AnyContext(std::move(run));
        co_return parameter;
    }

private:
    ElementFunction _elementFunction;
    std::shared_ptr<TaskFunction<TListElement, TListElement>> _visitor;
    std::int32_t _concurrency = 1;
};

} // namespace Lumivast::ContentModel::Threading
