/*
 * Checks EnumerableEquals, which compares two sequences item by item and in order, whatever
 * containers hold them. Each side may be a container, a raw pointer or a shared pointer.
 */
#include "Lumivast.Common/Extensions/EnumerableExtensions.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

using Lumivast::Common::Extensions::EnumerableExtensions;

namespace {

TEST(EnumerableEqualsTest, IdentityAbsenceAndItemWiseEquality)
{
    using List = std::vector<int>;
    const List oneTwo{1, 2};
    const List twoOne{2, 1};
    const List empty;
    // Null as a raw pointer, next to a null shared pointer below, since absence must count the
    // same in both forms.
    const List* absent = nullptr;
    const std::shared_ptr<List> absentHeld;

    EXPECT_TRUE(EnumerableExtensions::EnumerableEquals(absent, absent));
    EXPECT_TRUE(EnumerableExtensions::EnumerableEquals(absent, absentHeld)); // both absent
    EXPECT_TRUE(EnumerableExtensions::EnumerableEquals(oneTwo, oneTwo));
    EXPECT_TRUE(EnumerableExtensions::EnumerableEquals(oneTwo, &oneTwo));
    // An absent sequence is not an empty one, whichever side it is on.
    EXPECT_FALSE(EnumerableExtensions::EnumerableEquals(absent, empty));
    EXPECT_FALSE(EnumerableExtensions::EnumerableEquals(empty, absentHeld));
    EXPECT_TRUE(EnumerableExtensions::EnumerableEquals(empty, List{}));
    EXPECT_FALSE(EnumerableExtensions::EnumerableEquals(oneTwo, twoOne));
    // Both orders are tried, because a comparison that stops at the end of one side would take 1,
    // 2 for equal to 1, 2, 3.
    EXPECT_FALSE(EnumerableExtensions::EnumerableEquals(oneTwo, List{1, 2, 3}));
    EXPECT_FALSE(EnumerableExtensions::EnumerableEquals(List{1, 2, 3}, oneTwo));
    // Different kinds of sequence with equal items.
    EXPECT_TRUE(EnumerableExtensions::EnumerableEquals(std::list<int>{1, 2}, std::make_shared<QList<int>>(QList<int>{1, 2})));
    EXPECT_TRUE(EnumerableExtensions::EnumerableEquals(QList<QString>{QStringLiteral("a")},
                                                       std::vector<QString>{QStringLiteral("a")}));
}

} // namespace
