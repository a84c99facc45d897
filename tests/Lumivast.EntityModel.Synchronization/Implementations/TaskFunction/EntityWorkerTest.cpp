/*
 * Checks what EntityWorker::Run does around a worker's body: a failure is wrapped, recorded in the
 * synchronization parameter and not thrown to the caller. ScriptedWorker supplies the body as a
 * function, so a test decides whether it throws, and MakeParameter gives each run a fresh
 * parameter to record into. The last test checks that constructors refuse missing arguments.
 */
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/SynchronizationWorkerException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Statistics/StatisticsCollector.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

namespace {

using Lumivast::Testing::WaitFor;

class ScriptedWorker final : public EntityWorker
{
public:
    explicit ScriptedWorker(std::function<void()> body)
        : EntityWorker(SynchronizationDirection::Incoming)
        , _body(std::move(body))
    {
    }
    // This text returns as the bracketed prefix of the recorded message.
    [[nodiscard]] QString Describe() const override { return QStringLiteral("ScriptedWorker<Mould>"); }

protected:
    QCoro::Task<void> ExecuteInternal(EntitySynchronizationParameterPtr, std::stop_token,
                                      ContentModel::Threading::ProgressSink) override
    {
        // An exception thrown here is caught by the coroutine and kept in its task, so it surfaces
        // where the task is awaited. The co_return below is what makes this function a coroutine.
        _body();
        co_return;
    }

private:
    std::function<void()> _body;
};

// The builder list is empty but present, because an absent one is refused by the constructor. The
// worker list is left absent on purpose, and one test relies on that.
EntitySynchronizationParameterPtr MakeParameter()
{
    auto run = std::make_shared<SynchronizationParameter>(SynchronizationDirection::Both,
                                                          SynchronizationParameter::EntityBuilderList());
    return std::make_shared<EntitySynchronizationParameter>(run, std::nullopt, nullptr);
}

} // namespace

TEST(EntityWorkerTest, AnyFailureOfTheBodyIsRecordedOnceAndTheParameterReturned)
{
    // Cancellation gets no special treatment: it is recorded like any other failure and does not
    // escape from Run.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"failure", [] { throw Common::System::InvalidOperationException(QStringLiteral("boom")); }},
        {"cancellation", [] { throw Common::System::OperationCanceledException(); }},
    };
    for (const auto& [name, body] : cases) {
        auto worker = std::make_shared<ScriptedWorker>(body);
        auto parameter = MakeParameter();
        EXPECT_EQ(WaitFor(worker->Run(parameter)), parameter) << name;
        const auto errors = parameter->SyncParameter()->Exceptions();
        // Exactly one entry shows that the failure is not recorded a second time on its way out.
        // ASSERT also guards the index below.
        ASSERT_EQ(errors.size(), 1u) << name;
        try {
            std::rethrow_exception(errors[0]);
        } catch (const Exceptions::SynchronizationWorkerException& ex) {
            EXPECT_EQ(ex.Message(), QStringLiteral("[ScriptedWorker<Mould>] Could not Execute Synchronization!"));
            EXPECT_EQ(ex.Worker(), worker);
            // The exception thrown by the body stays reachable as the inner exception.
            EXPECT_TRUE(ex.InnerException());
        }
    }
}

TEST(EntityWorkerTest, ABodyThatSucceedsRecordsNothing)
{
    auto worker = std::make_shared<ScriptedWorker>([] {});
    auto parameter = MakeParameter();
    EXPECT_EQ(WaitFor(worker->Run(parameter)), parameter);
    EXPECT_TRUE(parameter->SyncParameter()->Success());
    EXPECT_TRUE(parameter->EntityWorkers().empty()); // an absent list became an empty one
}

TEST(EntityWorkerTest, ContractArgumentsAreChecked)
{
    // Construction sits in a lambda so that it happens inside EXPECT_THROW.
    auto absentList = [] {
        SynchronizationParameter parameter(SynchronizationDirection::Both, std::nullopt);
    };
    EXPECT_THROW(absentList(), Common::System::ArgumentNullException);
    auto absentWorker = [] {
        Exceptions::SynchronizationWorkerException ex(nullptr, QStringLiteral("m"), nullptr);
    };
    EXPECT_THROW(absentWorker(), Common::System::ArgumentNullException);
}

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
