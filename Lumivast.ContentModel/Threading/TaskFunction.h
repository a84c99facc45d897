#pragma once

#include "Lumivast.ContentModel/Threading/NoopProgress.h"
#include "Lumivast.ContentModel/Threading/ProgressSink.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <any>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace Lumivast::ContentModel::Threading {

template <typename... Types>
class TaskFunction;

template <typename TIn, typename TOut>
class TaskChain;

//! The type-erased view of every task function (`TaskFunction<>`), so that functions of
//! different input and output types can be kept in one list. Only chains run a function through
//! it; everybody else calls `Run` of the typed function.
template <>
class TaskFunction<>
{
public:
    virtual ~TaskFunction() = default;
    TaskFunction(const TaskFunction&) = delete;
    TaskFunction& operator=(const TaskFunction&) = delete;

protected:
    TaskFunction() = default;

private:
    template <typename, typename>
    friend class TaskChain;

    //! Runs the function on an untyped input and yields its untyped result. An input of another
    //! type than the function's fails with InvalidCastException.
    [[nodiscard]] virtual QCoro::Task<std::any> RunUnsafe(std::any parameter, std::stop_token ct,
                                                          ProgressSink progress) = 0;
};

//! One asynchronous unit of work: one input, a cancellation token and a progress sink in, one
//! output out. A function keeps no run state of its own unless a concrete one says so, so one
//! instance may run several times, also concurrently; it must outlive its runs.
//!
//! Functions that are chained pass their values through the untyped view, so their input and
//! output types must be copyable there; a function over move-only types runs through `Run` only.
template <typename TIn, typename TOut>
class TaskFunction<TIn, TOut> : public TaskFunction<>
{
    static_assert(!std::is_void_v<TIn> && !std::is_void_v<TOut>,
                  "a task function takes one input and yields one output");

public:
    using InputType = TIn;
    using OutputType = TOut;

    //! Runs `Execute`, with the shared do-nothing sink in place of an absent `progress`. Adds no
    //! cancellation check, error handling or logging: failures pass through unchanged.
    [[nodiscard]] QCoro::Task<TOut> Run(TIn parameter, std::stop_token ct = {},
                                        ProgressSink progress = nullptr)
    {
        if (!progress)
            progress = NoopProgress::Get();
        return Execute(std::move(parameter), std::move(ct), std::move(progress));
    }

protected:
    TaskFunction() = default;

    //! The body of the function; `progress` is never null.
    [[nodiscard]] virtual QCoro::Task<TOut> Execute(TIn parameter, std::stop_token ct,
                                                    ProgressSink progress) = 0;

private:
    QCoro::Task<std::any> RunUnsafe(std::any parameter, std::stop_token ct,
                                    ProgressSink progress) final
    {
        if constexpr (std::is_copy_constructible_v<TIn> && std::is_copy_constructible_v<TOut>) {
            TIn* input = std::any_cast<TIn>(&parameter);
            if (input == nullptr)
                throw Common::System::InvalidCastException(
                    QStringLiteral("Unable to cast object of type '%1' to type '%2'.")
                        .arg(Common::System::FullTypeName(parameter.type()),
                             Common::System::FullTypeName<TIn>()));
            TIn typed = std::move(*input);
            auto run = Run(std::move(typed), std::move(ct), std::move(progress));
            TOut output = co_await std::move(run);
            co_return std::any(std::move(output));
        } else {
            throw Common::System::NotSupportedException(
                QStringLiteral("The task function over '%1' and '%2' cannot run untyped: its "
                               "types are not copyable.")
                    .arg(Common::System::FullTypeName<TIn>(),
                         Common::System::FullTypeName<TOut>()));
            co_return std::any();
        }
    }
};

} // namespace Lumivast::ContentModel::Threading
