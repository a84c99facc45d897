/*
 * Checks that completed tasks report ready before anyone awaits them, and that awaiting them
 * afterwards returns normally.
 */
#include "Lumivast.Common/Threading/TaskCompat.h"

#include <gtest/gtest.h>

using Lumivast::Common::Threading::TaskCompat;

namespace {

TEST(TaskCompat, CompletedTaskIsDoneBeforeItIsAwaited)
{
    auto first = TaskCompat::CompletedTask();
    auto second = TaskCompat::CompletedTask();
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
    QCoro::waitFor(first);
    QCoro::waitFor(std::move(second));
}

} // namespace
