/*
 * Checks that AsyncAtomicField creates its value once for overlapping callers, keeps it until it
 * is cleared, and stays usable after a failed or cancelled call. Most creation functions suspend
 * in Delay, so a test can start a second GetOrCreate, a Clear or a cancellation while the first
 * creation is still under way. The order in which tasks are started therefore matters: the first
 * call creates and later ones wait behind it. Counters live outside the coroutines and are
 * compared after RunAsync returns.
 */
#include "Lumivast.Common/Util/AsyncAtomicField.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Delay.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace std::chrono_literals;
using Lumivast::Common::System::IOException;
using Lumivast::Common::System::NullReferenceException;
using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::Util::AsyncAtomicField;
using Lumivast::Common::Threading::Delay;
using Lumivast::Testing::Failure;
using Lumivast::Testing::FailureOf;
using Lumivast::Testing::Holds;
using Lumivast::Testing::RunAsync;

namespace {

using Field = AsyncAtomicField<int>;

// A creation function that counts its calls, takes `delay` and then gives `value`.
Field::CreationFunction Creating(int& calls, int value, std::chrono::milliseconds delay = 5ms)
{
    // The counter is captured by reference and must outlive the field. It goes up before the
    // delay, so a creation counts as soon as it starts. The coroutine reads its captures from the
    // closure, which must therefore stay alive until the task has finished.
    return [&calls, value, delay]() -> QCoro::Task<std::shared_ptr<int>> {
        ++calls;
        co_await Delay(delay);
        co_return std::make_shared<int>(value);
    };
}

TEST(AsyncAtomicField, ConcurrentCallsOnAnEmptyFieldCreateOnceAndShareTheValue)
{
    int calls = 0;
    Field field(Creating(calls, 42, 20ms));
    std::shared_ptr<int> first;
    std::shared_ptr<int> second;
    std::shared_ptr<int> peekedDuringCreation;
    const auto run = RunAsync([&]() -> QCoro::Task<void> {
        // Both calls start before either is awaited. The first is suspended in its 20 ms delay
        // when the second arrives, so the second finds the field empty and has to wait. Awaiting
        // the first at once would only test a filled field.
        auto firstCall = field.GetOrCreate();
        auto secondCall = field.GetOrCreate();
        peekedDuringCreation = field.Peek();
        first = co_await firstCall;
        second = co_await secondCall;
    });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, 42);
    // This compares the pointers, not the numbers: two separate creations of 42 would fail here.
    EXPECT_EQ(first, second);
    EXPECT_EQ(field.Peek(), first);
    EXPECT_FALSE(peekedDuringCreation);
    EXPECT_GT(run.loopTurns, 0);
}

TEST(AsyncAtomicField, AHeldValueIsReturnedWithoutCallingTheOverwrite)
{
    int calls = 0;
    int overwriteCalls = 0;
    Field field(Creating(calls, 1));
    RunAsync([&]() -> QCoro::Task<void> {
        const auto created = co_await field.GetOrCreate();
        const auto again = co_await field.GetOrCreate(Creating(overwriteCalls, 2));
        EXPECT_EQ(again, created);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overwriteCalls, 0);
}

// The ways a creation can fail: it gives a null pointer, it throws, or there is no function to
// call.
enum class Fault { ReturnsNull, Throws, NoFunction };

// One row of the fault table. The name becomes the suffix of the test name, so it must be unique
// and made of letters, digits or underscores. The message is UTF-8 text and is compared in full.
struct FaultCase
{
    const char* name;
    Fault fault;
    const char* message;
    bool nullReference;
};

// GoogleTest finds this by overload lookup and prints the case by its name in its output.
void PrintTo(const FaultCase& value, std::ostream* out)
{
    *out << value.name;
}

class AsyncAtomicFieldFault : public ::testing::TestWithParam<FaultCase>
{
};

// A failed creation leaves the field empty; the caller that was already waiting behind it then
// runs a creation of its own and gets that value.
TEST_P(AsyncAtomicFieldFault, FailsTheCreatingCallerAndLetsTheNextOneCreate)
{
    const auto& param = GetParam();
    int faultyCalls = 0;
    int goodCalls = 0;
    Field::CreationFunction faulty;
    switch (param.fault) {
    case Fault::ReturnsNull:
        // The delay before the null result keeps the first call suspended, so that the second call
        // is already waiting when the failure comes.
        faulty = [&faultyCalls]() -> QCoro::Task<std::shared_ptr<int>> {
            ++faultyCalls;
            co_await Delay(5ms);
            co_return std::shared_ptr<int>();
        };
        break;
    case Fault::Throws:
        faulty = [&faultyCalls]() -> QCoro::Task<std::shared_ptr<int>> {
            ++faultyCalls;
            co_await Delay(5ms);
            throw IOException(QStringLiteral("server unreachable"));
        };
        break;
    // The function stays empty, so nothing is counted and the expected number of faulty calls is 0
    // instead of 1.
    case Fault::NoFunction:
        break;
    }
    Field field(faulty);
    Failure failure;
    std::shared_ptr<int> created;
    RunAsync([&]() -> QCoro::Task<void> {
        // FailureOf hands the exception back as a result, so awaiting it does not end this
        // coroutine before the waiting call is checked.
        auto failing = FailureOf(field.GetOrCreate());
        auto waiting = field.GetOrCreate(Creating(goodCalls, 9));
        failure = co_await failing;
        // The good creation needs another 5 ms, so the field is still empty right after the first
        // failure.
        EXPECT_FALSE(field.Peek());
        created = co_await waiting;
    });
    ASSERT_TRUE(failure.exception);
    EXPECT_EQ(Holds<NullReferenceException>(failure), param.nullReference);
    EXPECT_EQ(failure.Message(), QString::fromUtf8(param.message));
    EXPECT_EQ(faultyCalls, param.fault == Fault::NoFunction ? 0 : 1);
    EXPECT_EQ(goodCalls, 1);
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, 9);
    EXPECT_EQ(field.Peek(), created);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AsyncAtomicFieldFault,
    ::testing::Values(
        FaultCase{"ReturnsNull", Fault::ReturnsNull,
                  "Eine Erstellungsfunktion hat den ungültigen Wert null zurückgegeben!", true},
        FaultCase{"Throws", Fault::Throws, "server unreachable", false},
        FaultCase{"NoFunction", Fault::NoFunction,
                  "AtomicField has no current value and no creation function to create one!",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AsyncAtomicField, ACallerCanceledWhileWaitingLeavesNoLockBehind)
{
    int calls = 0;
    Field field(Creating(calls, 5, 20ms));
    RunAsync([&]() -> QCoro::Task<void> {
        std::stop_source stop;
        auto creating = field.GetOrCreate();
        // The empty braces pass no creation function of its own. Only this waiting call gets the
        // stop token, so the creation it waits for runs on undisturbed.
        auto canceled = FailureOf(field.GetOrCreate({}, stop.get_token()));
        stop.request_stop();
        const auto failure = co_await canceled;
        EXPECT_TRUE(Holds<OperationCanceledException>(failure));
        const auto value = co_await creating;

        // The lock is free: the next caller gets the value at once.
        auto next = field.GetOrCreate();
        // Checked before any await: the call must have finished without suspending, which it could
        // not do behind a held lock.
        EXPECT_TRUE(next.isReady());
        const auto nextValue = co_await next;
        EXPECT_EQ(nextValue, value);

        field.Clear();
        const auto recreated = co_await field.GetOrCreate();
        // Both values are 5, so only the pointers can differ. The old value is still held here, so
        // its address cannot be reused for the new one. Together the two creations give the final
        // count of 2.
        EXPECT_NE(recreated, value);
    });
    EXPECT_EQ(calls, 2);
}

TEST(AsyncAtomicField, ClearDoesNotWaitForACreationAndTheLateValueStays)
{
    int calls = 0;
    Field field(Creating(calls, 3, 20ms));
    RunAsync([&]() -> QCoro::Task<void> {
        auto creating = field.GetOrCreate();
        field.Clear(); // returns at once although a creation is running
        EXPECT_FALSE(creating.isReady());
        const auto value = co_await creating;
        // The first Clear ran before there was a value to forget, so it does not affect the one
        // stored 20 ms later. Only the second Clear empties the field.
        EXPECT_EQ(field.Peek(), value);
        field.Clear();
        EXPECT_FALSE(field.Peek());
    });
    EXPECT_EQ(calls, 1);
}

} // namespace

TEST(AsyncAtomicField, ClearIfForgetsOnlyTheValueItWasGiven)
{
    // This field has no creation function, so each GetOrCreate on an empty field must bring its
    // own.
    AsyncAtomicField<int> field;
    const auto first = std::make_shared<int>(1);
    const auto second = std::make_shared<int>(2);
    RunAsync([&]() -> QCoro::Task<> {
        // The creation functions are named before the awaits: GCC 12 destroys a closure built
        // inside a co_await expression twice, which would release the captured pointers twice.
        const auto createFirst = [first]() -> QCoro::Task<std::shared_ptr<int>> { co_return first; };
        const auto createSecond = [second]() -> QCoro::Task<std::shared_ptr<int>> { co_return second; };
        (void)co_await field.GetOrCreate(createFirst);
        // Without this Clear the next call would return the first value and never run
        // createSecond.
        field.Clear();
        (void)co_await field.GetOrCreate(createSecond);
    });
    EXPECT_FALSE(field.ClearIf(first)); // a later value is not the earlier holder's to clear
    EXPECT_EQ(field.Peek(), second);
    EXPECT_TRUE(field.ClearIf(second));
    EXPECT_EQ(field.Peek(), nullptr);
}
