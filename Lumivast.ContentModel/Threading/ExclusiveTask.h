#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Threading/ExclusiveTaskBase.h"
#include "Lumivast.ContentModel/Threading/ExclusiveTaskBehaviour.h"
#include "Lumivast.ContentModel/Threading/detail/TaskProbe.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <stop_token>
#include <utility>

namespace Lumivast::ContentModel::Threading {

//! Exclusive tasks over the three kinds of runner: `ExclusiveTask<T>` runs a function from a
//! cancellation token to a task of `T`, `ExclusiveTask<TArgument, TResult>` one that also takes
//! an argument, and `ExclusiveTask<>` one without a result. See ExclusiveTaskBase for how runs
//! are arbitrated. The task must outlive the runs' synchronous parts only; the runner itself
//! must stay callable as long as the task exists.
template <typename... Types>
class ExclusiveTask;

template <typename T>
class ExclusiveTask<T> : public ExclusiveTaskBase<T>
{
public:
    using Runner = std::function<QCoro::Task<T>(std::stop_token)>;

    //! ArgumentNullException("runner") for an empty runner.
    ExclusiveTask(Runner runner, ExclusiveTaskBehaviour behaviour)
        : ExclusiveTaskBase<T>(behaviour)
        , _runner(std::move(runner))
    {
        if (!_runner)
            throw Common::System::ArgumentNullException(QStringLiteral("runner"));
    }

    //! A run with `cancellationToken` (the empty token when omitted), or the run in flight.
    [[nodiscard]] QCoro::Task<T> Run(std::stop_token cancellationToken = {})
    {
        return this->RunInner(_runner, std::move(cancellationToken));
    }

private:
    Runner _runner;
};

template <typename TArgument, typename TResult>
class ExclusiveTask<TArgument, TResult> : public ExclusiveTaskBase<TResult>
{
public:
    using Runner = std::function<QCoro::Task<TResult>(TArgument, std::stop_token)>;

    //! ArgumentNullException("runner") for an empty runner.
    ExclusiveTask(Runner runner, ExclusiveTaskBehaviour behaviour)
        : ExclusiveTaskBase<TResult>(behaviour)
        , _runner(std::move(runner))
    {
        if (!_runner)
            throw Common::System::ArgumentNullException(QStringLiteral("runner"));
    }

    //! A run of the runner with `argument`, or the run in flight (which keeps its own argument).
    [[nodiscard]] QCoro::Task<TResult> Run(TArgument argument, std::stop_token cancellationToken = {})
    {
        return this->RunInner(
            [this, &argument](std::stop_token token) { return _runner(std::move(argument), std::move(token)); },
            std::move(cancellationToken));
    }

private:
    Runner _runner;
};

template <>
class ExclusiveTask<> : public ExclusiveTask<bool>
{
public:
    using VoidRunner = std::function<QCoro::Task<void>(std::stop_token)>;

    //! ArgumentNullException("runner") for an empty runner.
    ExclusiveTask(VoidRunner runner, ExclusiveTaskBehaviour behaviour)
        : ExclusiveTask<bool>(WrapRunner(std::move(runner)), behaviour)
    {
    }

    //! A runner that awaits `runner` and then yields true; an empty runner stays empty.
    [[nodiscard]] static ExclusiveTask<bool>::Runner WrapRunner(VoidRunner runner)
    {
        if (!runner)
            return {};
        return [runner = std::move(runner)](std::stop_token token) -> QCoro::Task<bool> {
            QCoro::Task<void> task = runner(std::move(token));
            if (detail::IsEmptyTask(task))
                return QCoro::Task<bool>();
            return AwaitThenTrue(std::move(task));
        };
    }

    [[nodiscard]] QCoro::Task<void> Run(std::stop_token cancellationToken = {})
    {
        return Discard(ExclusiveTask<bool>::Run(std::move(cancellationToken)));
    }

private:
    static QCoro::Task<bool> AwaitThenTrue(QCoro::Task<void> task)
    {
        co_await std::move(task);
        co_return true;
    }
    static QCoro::Task<void> Discard(QCoro::Task<bool> task) { co_await std::move(task); }
};

} // namespace Lumivast::ContentModel::Threading
