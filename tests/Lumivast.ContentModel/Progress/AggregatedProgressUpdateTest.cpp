/*
 * Checks how an aggregate merges several weighted inputs into one completion value, and how links
 * between progress objects end. AddProgress returns a sink; a report to it updates the aggregate,
 * which then raises ProgressChanged to its subscribers. An aggregate can also follow another
 * progress object, in which case neither keeps the other alive. The last test covers the weak
 * subscription by itself, including its late detachment.
 */
#include "Lumivast.ContentModel/Progress/AggregatedProgressUpdate.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/Progress/CompletableProgressUpdate.h"
#include "Lumivast.ContentModel/Progress/Internal/WeakProgressEventSubscription.h"
#include "Lumivast.ContentModel/Progress/Internal/WrappingProgressFeeder.h"
#include "Lumivast.ContentModel/Progress/ObservableProgress.h"
#include "Lumivast.ContentModel/Progress/SteppedProgressUpdate.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::Exception;
using Lumivast::Common::System::InvalidOperationException;
using Lumivast::ContentModel::Progress::AggregatedProgressUpdate;
using Lumivast::ContentModel::Progress::CompletableProgressUpdate;
using Lumivast::ContentModel::Progress::IAggregatedProgressUpdate;
using Lumivast::ContentModel::Progress::ObservableProgress;
using Lumivast::ContentModel::Progress::SteppedProgressUpdate;
using Lumivast::ContentModel::Progress::Internal::WeakProgressEventSubscription;
using Lumivast::ContentModel::Progress::Internal::WrappingProgressFeeder;

namespace {

using Stepped = std::shared_ptr<SteppedProgressUpdate>;

std::shared_ptr<CompletableProgressUpdate> At(double completion)
{
    return std::make_shared<CompletableProgressUpdate>(completion);
}

TEST(AggregatedProgressUpdateTest, WeightedMeanOfTheInputs)
{
    auto aggregate = std::make_shared<AggregatedProgressUpdate>();
    int changes = 0;
    // Subscribed before the inputs are added, so the final count of three also shows that adding
    // an input raises no event; only the three reports do.
    auto subscription = aggregate->ProgressChanged().SubscribeScoped(
        [&](const IAggregatedProgressUpdate& sender, const IAggregatedProgressUpdate& update) {
            EXPECT_EQ(&sender, aggregate.get());
            EXPECT_EQ(&update, aggregate.get());
            ++changes;
        });
    auto light = aggregate->AddProgress(1.0f);
    auto heavy = aggregate->AddProgress(3.0f);
    EXPECT_EQ(aggregate->TotalStepsCount(), 2);
    EXPECT_DOUBLE_EQ(aggregate->Completion(), 0.0);

    heavy->Report(At(0.5));
    // Weights 1 and 3 with completions 0 and 0.5 give (1 * 0 + 3 * 0.5) / 4 = 0.375. A half-done
    // input adds to the completion but not to the completed steps.
    EXPECT_DOUBLE_EQ(aggregate->Completion(), 0.375);
    EXPECT_EQ(aggregate->CompletedStepsCount(), 0);
    EXPECT_FALSE(aggregate->Complete());

    light->Report(At(1.0));
    // Inputs may report different kinds of update: 2 of 2 steps counts as completion 1.0, the same
    // as the plain value reported by `light`.
    heavy->Report(std::make_shared<SteppedProgressUpdate>(2, 2));
    EXPECT_DOUBLE_EQ(aggregate->Completion(), 1.0);
    EXPECT_EQ(aggregate->CompletedStepsCount(), 2);
    EXPECT_TRUE(aggregate->Complete());
    EXPECT_EQ(changes, 3);
}

TEST(AggregatedProgressUpdateTest, InputsNeedAPositiveWeightAndASharedAggregate)
{
    auto aggregate = std::make_shared<AggregatedProgressUpdate>();
    for (const float weight : {0.0f, -1.0f}) {
        try {
            (void)aggregate->AddProgress(weight);
            ADD_FAILURE() << "no exception for " << weight;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.Message().toStdString(), "The weight has to be greater than null");
        }
    }
    // An aggregate on the stack has no owning shared pointer, and AddProgress refuses to work
    // without one.
    AggregatedProgressUpdate unshared;
    EXPECT_THROW((void)unshared.AddProgress(1.0f), InvalidOperationException);
}

TEST(AggregatedProgressUpdateTest, FailingHandlerReachesTheReporterAfterTheUpdate)
{
    auto aggregate = std::make_shared<AggregatedProgressUpdate>();
    auto input = aggregate->AddProgress(1.0f);
    auto subscription = aggregate->ProgressChanged().SubscribeScoped(
        [](const IAggregatedProgressUpdate&, const IAggregatedProgressUpdate&) { throw std::runtime_error("view"); });
    // The new value is stored before the event is raised, so a throwing handler can't undo it. Its
    // exception travels out of Report to whoever reported.
    EXPECT_THROW(input->Report(At(0.25)), std::runtime_error);
    EXPECT_DOUBLE_EQ(aggregate->Completion(), 0.25);
}

TEST(AggregatedProgressUpdateTest, FollowsAProgressObjectWeakly)
{
    auto aggregate = std::make_shared<AggregatedProgressUpdate>();
    auto followed = std::make_shared<ObservableProgress<Stepped>>();
    std::weak_ptr<ObservableProgress<Stepped>> followedAlive = followed;
    auto sink = aggregate->AddProgress(followed, 1.0f);
    (void)aggregate->AddProgress(1.0f);

    followed->Report(std::make_shared<SteppedProgressUpdate>(4, 2));
    // The second input never reports and its sink is dropped at once, yet it keeps its weight:
    // (0.5 + 0) / 2 = 0.25.
    EXPECT_DOUBLE_EQ(aggregate->Completion(), 0.25);
    EXPECT_EQ(followed->ProgressChanged().SubscriberCount(), 1u);

    // Disposing the input stops the following at once.
    std::dynamic_pointer_cast<WrappingProgressFeeder<Stepped>>(sink)->Dispose();
    EXPECT_EQ(followed->ProgressChanged().SubscriberCount(), 0u);
    followed->Report(std::make_shared<SteppedProgressUpdate>(4, 4));
    // Had the 4 of 4 report still arrived, the completion would be 0.5.
    EXPECT_DOUBLE_EQ(aggregate->Completion(), 0.25);

    // The aggregate does not keep the followed object alive, nor the object the aggregate.
    auto other = std::make_shared<ObservableProgress<Stepped>>();
    (void)aggregate->AddProgress(other, 1.0f);
    followed.reset();
    // The sink is still held here, so this also shows that a disposed sink doesn't own the object
    // it followed.
    EXPECT_TRUE(followedAlive.expired());
    aggregate.reset();
    sink.reset();
    // `other` is still alive and has sent no report. The subscription must therefore go when the
    // aggregate and its sinks are destroyed, not at a later event.
    EXPECT_EQ(other->ProgressChanged().SubscriberCount(), 0u);
}

// Plain receiver for the subscription test. Its method has the parameters of the event, so it can
// be passed as a member pointer, and the test ends its lifetime by dropping the one shared
// pointer.
struct Target
{
    void OnChanged(const ObservableProgress<Stepped>&, const Stepped& update) { seen.push_back(update); }
    std::vector<Stepped> seen;
};

TEST(WeakProgressEventSubscriptionTest, DetachesOnceTheTargetIsGone)
{
    auto source = std::make_shared<ObservableProgress<Stepped>>();
    auto target = std::make_shared<Target>();
    // The constructor already attaches, so the first report arrives without a call to Subscribe,
    // and an explicit call while attached throws.
    WeakProgressEventSubscription<Stepped, Target> subscription(source, target, &Target::OnChanged);

    source->Report(std::make_shared<SteppedProgressUpdate>(1, 1));
    EXPECT_EQ(target->seen.size(), 1u);
    try {
        subscription.Subscribe();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().toStdString(), "Should not call _subscribed twice");
    }

    target.reset();
    // Losing the target notifies nobody, so the subscription still counts as attached until the
    // next report tries to reach the target.
    EXPECT_TRUE(subscription.IsSubscribed());
    source->Report(std::make_shared<SteppedProgressUpdate>(1, 1)); // finds the target gone
    EXPECT_FALSE(subscription.IsSubscribed());
    EXPECT_EQ(source->ProgressChanged().SubscriberCount(), 0u);

    // Without a source there is nothing to attach to.
    source.reset();
    // Being detached by now, the subscription accepts this call without throwing, but it stays
    // unsubscribed because its source is gone as well.
    subscription.Subscribe();
    EXPECT_FALSE(subscription.IsSubscribed());
}

} // namespace
