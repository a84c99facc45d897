/*
 * Runs EntitySynchronizationExecutor over four journalling workers and checks which of them run,
 * in what order, what progress is reported and where a failure ends up. Execute builds the workers
 * and the parameter, waits for the run and returns the results as plain values, which the tests
 * compare with fixed lists. The workers share one journal, so its order is the order in which they
 * ran. The last test needs no executor and checks how SynchronizationResult judges its list of
 * failures.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntitySynchronizationExecutor.h"

#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationWorkerException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SynchronizationResult.h"
#include "tests/Lumivast.EntityModel.Synchronization/support/SyncTestSupport.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

namespace {

using Lumivast::Testing::WaitFor;
using namespace Synchronization::Testing;

struct ExecutorRun
{
    QStringList journal;
    std::vector<std::pair<int, int>> steps;
    std::vector<std::exception_ptr> exceptions;
};

// failing is an index into the worker table below, so 1 makes "update" fail and the default -1
// matches no worker.
ExecutorRun Execute(SynchronizationDirection runDirection, int failing = -1)
{
    auto journal = std::make_shared<QStringList>();
    const std::vector<std::pair<const char*, SynchronizationDirection>> workers = {
        {"deletion", SynchronizationDirection::Outgoing},
        {"update", SynchronizationDirection::Outgoing},
        {"insertion", SynchronizationDirection::Outgoing},
        {"download", SynchronizationDirection::Incoming}};
    EntitySynchronizationParameter::WorkerList list;
    for (std::size_t i = 0; i < workers.size(); ++i)
        list.push_back(std::make_shared<JournalWorker>(QString::fromLatin1(workers[i].first), workers[i].second,
                                                       journal, int(i) == failing));
    auto parameter = std::make_shared<EntitySynchronizationParameter>(MakeRunParameter(runDirection), list, nullptr);
    auto progress = std::make_shared<RecordingProgress>();
    EntitySynchronizationExecutor executor;
    // Run has to complete and give back the same parameter even when a worker fails. EXPECT is
    // needed here, as ASSERT only compiles in functions that return void.
    EXPECT_EQ(WaitFor(executor.Run(parameter, {}, progress)), parameter);
    return {*journal, progress->Steps, parameter->SyncParameter()->Exceptions()};
}

} // namespace

TEST(EntitySynchronizationExecutorTest, TheRunDirectionFiltersTheWorkers)
{
    struct Case
    {
        SynchronizationDirection direction;
        QStringList expected;
    };
    // The last two values are none of the named directions. They must select no worker and still
    // let the run end normally.
    const std::vector<Case> cases = {
        {SynchronizationDirection::Both, {"deletion", "update", "insertion", "download"}},
        {SynchronizationDirection::Incoming, {"download"}},
        {SynchronizationDirection::Outgoing, {"deletion", "update", "insertion"}},
        {static_cast<SynchronizationDirection>(0), {}},
        {static_cast<SynchronizationDirection>(7), {}},
    };
    for (const Case& c : cases) {
        const ExecutorRun run = Execute(c.direction);
        EXPECT_EQ(run.journal, c.expected) << int(c.direction);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(run.steps.empty()) << "nothing is reported without workers";
        }
    }
}

TEST(EntitySynchronizationExecutorTest, AFailingWorkerIsRecordedAndTheOthersStillRun)
{
    const ExecutorRun run = Execute(SynchronizationDirection::Both, 1);
    EXPECT_EQ(run.journal, (QStringList{"deletion", "update", "insertion", "download"}));
    // (0 of 4), each worker's state inside its step, then one step further after each worker.
    const std::vector<std::pair<int, int>> expected = {{0, 4}, {0, 4}, {1, 4}, {1, 4}, {2, 4},
                                                       {2, 4}, {3, 4}, {3, 4}, {4, 4}};
    // One opening step plus two for each of four workers makes nine. The failing worker at index 1
    // still adds its {1, 4} and the {2, 4} after it.
    EXPECT_EQ(run.steps, expected);
    ASSERT_EQ(run.exceptions.size(), 1u);
    try {
        std::rethrow_exception(run.exceptions[0]);
    } catch (const Exceptions::SynchronizationWorkerException& ex) {
        EXPECT_EQ(ex.Message(), QStringLiteral("[update] Could not Execute Synchronization!"));
    }
}

TEST(SynchronizationResultTest, NoFailuresIsSuccess)
{
    // An absent list and an empty one both mean success. One entry is enough for failure, even if
    // it holds a plain int.
    EXPECT_TRUE(SynchronizationResult(std::nullopt, {}, {}).OverallSuccess());
    EXPECT_TRUE(SynchronizationResult(std::vector<std::exception_ptr>{}, {}, {}).OverallSuccess());
    EXPECT_FALSE(SynchronizationResult(std::vector<std::exception_ptr>{std::make_exception_ptr(1)}, {}, {}).OverallSuccess());
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
