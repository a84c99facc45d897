#pragma once

#include "Lumivast.ContentModel/Threading/ProgressSink.h"
#include "Lumivast.ContentModel/Threading/TaskFunction.h"

#include "Lumivast.Common/Threading/Delay.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

namespace Lumivast::ContentModel::Tests {

//! What a scripted function's body is given besides its input.
struct Call
{
    std::stop_token token;
    Threading::ProgressSink progress;
};

//! A task function for tests: it calls `onStart` with its input, waits for `gate` (if set) and
//! then for `delay` (cancellable through the token), and yields what the plain callable `body`
//! makes of its input. The body may report progress, throw, or cancel a source.
template <typename TIn, typename TOut>
class ScriptedFunction : public Threading::TaskFunction<TIn, TOut>
{
public:
    using Body = std::function<TOut(TIn, const Call&)>;

    struct Script
    {
        Body body;
        std::function<void(const TIn&)> onStart = {};
        std::optional<Common::Threading::TaskCompletionSource<void>> gate = {};
        std::function<std::chrono::milliseconds(const TIn&)> delay = {};
    };

    explicit ScriptedFunction(Script script)
        : _script(std::move(script))
    { }

protected:
    QCoro::Task<TOut> Execute(
        TIn parameter, std::stop_token ct, Threading::ProgressSink progress) override
    {
        if (_script.onStart)
            _script.onStart(parameter);
        if (_script.gate) {
            auto opened = _script.gate->Task();
            co_await opened;
        }
        if (_script.delay) {
            auto waited = Common::Threading::Delay(_script.delay(parameter), ct);
            co_await waited;
        }
        co_return _script.body(std::move(parameter), Call{std::move(ct), std::move(progress)});
    }

private:
    const Script _script;
};

template <typename TIn, typename TOut>
std::shared_ptr<ScriptedFunction<TIn, TOut>> Scripted(
    typename ScriptedFunction<TIn, TOut>::Script script)
{
    return std::make_shared<ScriptedFunction<TIn, TOut>>(std::move(script));
}

//! A function that adds `amount` to its input.
inline std::shared_ptr<ScriptedFunction<int, int>> Adding(int amount)
{
    return Scripted<int, int>(
        {.body = [amount](int value, const Call&) { return value + amount; }});
}

} // namespace Lumivast::ContentModel::Tests
