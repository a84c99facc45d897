/*
 * Checks the blocking AtomicField with real threads and with plain calls on one thread.
 * GetOrCreate returns the held value or runs a creation function, either the field's own or one
 * passed to the call. The value stays until Clear, and a failed creation stores nothing, so a
 * later call can try again. Values are mostly compared as shared pointers, which tells one shared
 * object from two equal ones.
 */
#include "Lumivast.Common/Util/AtomicField.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Lumivast::Common::System::IOException;
using Lumivast::Common::System::NullReferenceException;
using Lumivast::Common::Util::AtomicField;

namespace {

using Field = AtomicField<int>;

TEST(AtomicField, ConcurrentCallersOnSeveralThreadsCreateOnceAndShareTheValue)
{
    // Atomic, so that the count would still be right if several threads did run the function at
    // once.
    std::atomic<int> calls{0};
    Field field([&calls]() {
        ++calls;
        std::this_thread::sleep_for(10ms); // keep the others waiting on the lock
        return std::make_shared<int>(42);
    });
    std::vector<std::shared_ptr<int>> results(4);
    std::vector<std::thread> threads;
    // The vector already has its four elements, so the references stay valid, and each thread
    // writes only its own element. The joins below must come before the results are read.
    for (auto& result : results)
        threads.emplace_back([&field, &result]() { result = field.GetOrCreate(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(calls.load(), 1);
    for (const auto& result : results)
        EXPECT_EQ(result, results.front());
    ASSERT_TRUE(results.front());
    EXPECT_EQ(*results.front(), 42);
}

TEST(AtomicField, AHeldValueIsReturnedWithoutCallingTheOverwriteUntilCleared)
{
    int overwriteCalls = 0;
    Field field([]() { return std::make_shared<int>(1); });
    const Field::CreationFunction overwrite = [&overwriteCalls]() {
        ++overwriteCalls;
        return std::make_shared<int>(2);
    };
    const auto created = field.GetOrCreate();
    EXPECT_EQ(field.GetOrCreate(overwrite), created);
    EXPECT_EQ(overwriteCalls, 0);

    field.Clear();
    // After Clear the passed function takes precedence over the field's own, which would give 1.
    EXPECT_EQ(*field.GetOrCreate(overwrite), 2);
    EXPECT_EQ(overwriteCalls, 1);
}

enum class Fault { ReturnsNull, Throws, NoFunction };

// One row of the fault table: the name is used as test suffix, and the message is the full UTF-8
// text the exception must carry.
struct FaultCase
{
    const char* name;
    Fault fault;
    const char* message;
};

void PrintTo(const FaultCase& value, std::ostream* out)
{
    *out << value.name;
}

class AtomicFieldFault : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(AtomicFieldFault, FailsAndLeavesTheFieldEmptyForTheNextCreation)
{
    const auto& param = GetParam();
    Field::CreationFunction faulty;
    if (param.fault == Fault::ReturnsNull)
        faulty = []() { return std::shared_ptr<int>(); };
    else if (param.fault == Fault::Throws)
        faulty = []() -> std::shared_ptr<int> { throw IOException(QStringLiteral("no disk")); };
    Field field(faulty);

    // The second attempt must fail in the same way as the first: a failure is neither stored as a
    // value nor does it keep later callers out.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)field.GetOrCreate();
            ADD_FAILURE() << "GetOrCreate should fail";
        } catch (const NullReferenceException& e) {
            // A null result and a missing function both arrive as NullReferenceException, and only
            // the message tells them apart.
            EXPECT_NE(param.fault, Fault::Throws);
            EXPECT_EQ(e.Message(), QString::fromUtf8(param.message));
        } catch (const IOException& e) {
            EXPECT_EQ(param.fault, Fault::Throws);
            EXPECT_EQ(e.Message(), QString::fromUtf8(param.message));
        }
    }
    // A function passed to the call works even though the field's own is faulty or empty.
    const auto created = field.GetOrCreate([]() { return std::make_shared<int>(7); });
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, 7);
    // With no function passed, this succeeds only because 7 is held. An empty field would fail
    // again as in the loop.
    EXPECT_EQ(field.GetOrCreate(), created);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AtomicFieldFault,
    ::testing::Values(
        FaultCase{"ReturnsNull", Fault::ReturnsNull,
                  "Eine Erstellungsfunktion hat den ungültigen Wert null zurückgegeben!"},
        FaultCase{"Throws", Fault::Throws, "no disk"},
        FaultCase{"NoFunction", Fault::NoFunction,
                  "AtomicField has no current value and no creation function to create one!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
