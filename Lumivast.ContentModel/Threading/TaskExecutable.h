#pragma once

#include "Lumivast.ContentModel/Threading/ITaskExecutable.h"
#include "Lumivast.ContentModel/Threading/TaskFunction.h"

#include "Lumivast.Common/SimpleContracts.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

namespace Lumivast::ContentModel::Threading {

//! A task function bound to the function that produces its input; the input is produced when
//! the executable runs, not when it is built. The executable keeps its function alive.
template <typename TIn, typename TOut>
class TaskExecutable : public ITaskExecutable<>, public ITaskExecutable<TOut>
{
public:
    //! Both must be present (NotNull), `function` checked first.
    TaskExecutable(std::shared_ptr<TaskFunction<TIn, TOut>> function,
                   std::function<TIn()> parameter)
        : _function(Common::SimpleContracts::NotNull(std::move(function)))
        , _parameter(Common::SimpleContracts::NotNull(std::move(parameter)))
    {
    }

    //! Produces the input, then runs the function with it; a throw of either leaves at once.
    [[nodiscard]] QCoro::Task<TOut> Run(std::stop_token token, ProgressSink progress) override
    {
        return _function->Run(_parameter(), std::move(token), std::move(progress));
    }

    [[nodiscard]] QCoro::Task<void> RunWithoutReturnValue(std::stop_token token,
                                                          ProgressSink progress) override
    {
        return Discard(_function, Run(std::move(token), std::move(progress)));
    }

private:
    // Awaits `run`, keeping its function alive meanwhile.
    static QCoro::Task<void> Discard(std::shared_ptr<TaskFunction<TIn, TOut>> function,
                                     QCoro::Task<TOut> run)
    {
        co_await std::move(run);
        (void)function;
    }

    const std::shared_ptr<TaskFunction<TIn, TOut>> _function;
    const std::function<TIn()> _parameter;
};

} // namespace Lumivast::ContentModel::Threading
