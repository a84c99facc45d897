/*
 * Checks, partly at compile time and partly through std::function, that Actions::Empty fits
 * callbacks with differing parameters and leaves their arguments untouched.
 */
#include "Lumivast.Common/Actions.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

using Lumivast::Common::Actions;

namespace {

static_assert(std::is_invocable_v<decltype(Actions::Empty)>);
// Nine arguments are accepted and ten are refused by the next assertion, which fixes the upper
// limit.
static_assert(std::is_invocable_v<decltype(Actions::Empty), int, QString, double, const char*, int, int, int, int, int>);
static_assert(!std::is_invocable_v<decltype(Actions::Empty), int, int, int, int, int, int, int, int, int, int>);
// The operand of noexcept is not evaluated; this checks the promise not to throw without making
// the call.
static_assert(noexcept(Actions::Empty(1)));

TEST(ActionsTest, EmptyServesAsACallbackOfAnyShapeAndLeavesItsArgumentsAlone)
{
    const std::function<void()> none = Actions::Empty;
    const std::function<void(const QString&, int)> two = Actions::Empty;
    const std::function<void(std::unique_ptr<int>&&)> moveOnly = Actions::Empty;
    none();
    QString text = QStringLiteral("kept");
    two(text, 2);
    auto owned = std::make_unique<int>(5);
    moveOnly(std::move(owned));
    EXPECT_EQ(text, QStringLiteral("kept"));
    ASSERT_NE(owned, nullptr); // taken by reference, never moved from
    EXPECT_EQ(*owned, 5);
}

} // namespace
