/*
 * Checks a stop source that is linked to several parent tokens and stops when one of them does,
 * while its own stop does not reach the parents. The table stops one participant per case, before
 * or after linking, and then reads the token taken from the linked source. A separate test covers
 * how long a link lasts when its owner is moved or destroyed.
 */
#include "Lumivast.Common/Threading/LinkedStopSource.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/Cancellation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

using Lumivast::Common::System::OperationCanceledException;
using Lumivast::Common::Threading::LinkedStopSource;
using Lumivast::Common::Threading::ThrowIfCancellationRequested;

namespace {

enum class Stop { Nothing, FirstParent, SecondParent, ParentBeforeLinking, Itself, ParentOnAnotherThread };

struct LinkCase
{
    const char* name;
    Stop stop;
    // Expected state of the linked token after the stop; only the case without a stop leaves it
    // false.
    bool linkedStopped;
};

void PrintTo(const LinkCase& value, std::ostream* out)
{
    *out << value.name;
}

class LinkedStopSourceTest : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkedStopSourceTest, StopsWithAnyParentOrItselfAndNeverStopsItsParents)
{
    const auto& param = GetParam();
    std::stop_source first;
    std::stop_source second;
    // Has to come before the linking, to show that a stop made earlier is picked up as well.
    if (param.stop == Stop::ParentBeforeLinking)
        first.request_stop();
    // The third token is default constructed and has no stop state, so it can never ask for a
    // stop; it must be accepted as a parent all the same.
    LinkedStopSource linked({first.get_token(), second.get_token(), std::stop_token()});
    // Taken before the switch, so the checks show that a token already handed out sees a later
    // stop.
    const auto token = linked.Token();

    switch (param.stop) {
    case Stop::Nothing:
    case Stop::ParentBeforeLinking:
        break;
    case Stop::FirstParent:
        first.request_stop();
        break;
    case Stop::SecondParent:
        second.request_stop();
        break;
    case Stop::Itself:
        EXPECT_TRUE(linked.RequestStop());
        break;
    case Stop::ParentOnAnotherThread:
        // The join ensures that the request is complete before the token is read.
        std::thread([&second]() { second.request_stop(); }).join();
        break;
    }

    EXPECT_EQ(token.stop_requested(), param.linkedStopped);
    if (param.linkedStopped)
        EXPECT_THROW(ThrowIfCancellationRequested(token), OperationCanceledException);
    else
        EXPECT_NO_THROW(ThrowIfCancellationRequested(token));
    // Stops travel from parent to linked source, not the other way round.
    if (param.stop == Stop::Itself) {
        EXPECT_FALSE(first.stop_requested());
        EXPECT_FALSE(second.stop_requested());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedStopSourceTest,
    ::testing::Values(LinkCase{"Nothing", Stop::Nothing, false},
                      LinkCase{"FirstParent", Stop::FirstParent, true},
                      LinkCase{"SecondParent", Stop::SecondParent, true},
                      LinkCase{"ParentBeforeLinking", Stop::ParentBeforeLinking, true},
                      LinkCase{"Itself", Stop::Itself, true},
                      LinkCase{"ParentOnAnotherThread", Stop::ParentOnAnotherThread, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkedStopSource, KeepsItsLinksWhenMovedAndDropsThemWhenDestroyed)
{
    std::stop_source parent;
    std::stop_token movedToken;
    std::stop_token droppedToken;
    {
        LinkedStopSource original({parent.get_token()});
        // The link must now belong to moved, since original no longer carries it.
        LinkedStopSource moved(std::move(original));
        movedToken = moved.Token();
        {
            LinkedStopSource dropped({parent.get_token()});
            // The token outlives its source, which is destroyed at the end of this block, before
            // the parent stops.
            droppedToken = dropped.Token();
        }
        // Stays inside the outer block because moved must still be alive to pass the stop on.
        parent.request_stop();
    }
    // Tokens share ownership of their stop state, so both can be read after their sources are
    // gone.
    EXPECT_TRUE(movedToken.stop_requested());
    EXPECT_FALSE(droppedToken.stop_requested());
}

} // namespace
