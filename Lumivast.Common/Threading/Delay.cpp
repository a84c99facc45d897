#include "Lumivast.Common/Threading/Delay.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"
#include "Lumivast.Common/Threading/detail/ThreadContext.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>

namespace Lumivast::Common::Threading {

namespace {

// Waits for the timer or the token, whichever comes first. The first of the two to fire wins the
// state and posts the resumption to the starting thread; the loser finds the state taken and does
// nothing. The timer lives in the awaiter, so it is destroyed on its own thread after the resume.
class DelayAwaiter
{
public:
    DelayAwaiter(std::chrono::milliseconds delay, std::stop_token token)
        : _remaining(delay)
        , _token(std::move(token))
    {
    }
    // The compiler moves the awaiter into the coroutine frame before awaiting it; only the
    // inputs exist at that point.
    DelayAwaiter(DelayAwaiter&& other) noexcept
        : _remaining(other._remaining)
        , _token(std::move(other._token))
    {
    }
    DelayAwaiter(const DelayAwaiter&) = delete;
    DelayAwaiter& operator=(const DelayAwaiter&) = delete;
    DelayAwaiter& operator=(DelayAwaiter&&) = delete;

    [[nodiscard]] bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        _handle = awaiting;
        _context = detail::RequireThreadContext();
        if (_remaining.count() >= 0) {
            _timer = std::make_unique<QTimer>();
            _timer->setSingleShot(true);
            _timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(_timer.get(), &QTimer::timeout, _timer.get(), [this]() { Elapse(); });
            StartSlice();
        }
        // Registered last: a token stopped meanwhile runs the callback here, which only posts.
        if (_token.stop_possible())
            _cancellation.emplace(_token, Canceller{this});
    }

    void await_resume()
    {
        _cancellation.reset();
        _timer.reset();
        if (_state.load(std::memory_order_acquire) == State::Canceled)
            throw System::OperationCanceledException();
    }

private:
    enum class State { Pending, Elapsed, Canceled };

    struct Canceller
    {
        DelayAwaiter* awaiter;
        void operator()() const noexcept { awaiter->Finish(State::Canceled); }
    };

    // QTimer counts in int milliseconds; a longer delay runs as a series of slices.
    void StartSlice()
    {
        const auto slice = std::min(_remaining, MaxSlice);
        _remaining -= slice;
        _timer->start(slice);
    }

    void Elapse()
    {
        if (_remaining.count() > 0)
            StartSlice();
        else
            Finish(State::Elapsed);
    }

    void Finish(State outcome) noexcept
    {
        State expected = State::Pending;
        if (_state.compare_exchange_strong(expected, outcome, std::memory_order_acq_rel))
            detail::ResumeOn(_context, _handle);
    }

    static constexpr std::chrono::milliseconds MaxSlice{std::numeric_limits<int>::max()};

    std::chrono::milliseconds _remaining;
    std::stop_token _token;
    std::coroutine_handle<> _handle;
    detail::ThreadContext _context;
    std::atomic<State> _state{State::Pending};
    std::unique_ptr<QTimer> _timer;
    std::optional<std::stop_callback<Canceller>> _cancellation;
};

} // namespace

QCoro::Task<void> Delay(std::chrono::milliseconds delay, std::stop_token token)
{
    if (delay.count() < 0 && delay != InfiniteDelay.ToMilliseconds())
        throw System::ArgumentOutOfRangeException(QStringLiteral("delay"));
    ThrowIfCancellationRequested(token);
    if (delay.count() == 0)
        co_return;
    if (delay.count() < 0 && !token.stop_possible())
        throw System::ArgumentOutOfRangeException(
            QStringLiteral("delay"),
            QStringLiteral("An infinite delay needs a token that can be cancelled."));
    // Refused here, before any timer exists, when nothing could resume the delay on this thread.
    (void)detail::RequireThreadContext();
    co_await DelayAwaiter(delay, std::move(token));
}

QCoro::Task<void> Delay(System::TimeSpan delay, std::stop_token token)
{
    return Delay(delay.ToMilliseconds(), std::move(token));
}

} // namespace Lumivast::Common::Threading
