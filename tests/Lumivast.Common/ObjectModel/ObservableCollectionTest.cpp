/*
 * Records the notifications of an observable list as strings in one shared log, so that their
 * order across the two events is checked along with their contents. A second test checks that bad
 * indexes throw and leave the list as it was.
 */
#include "Lumivast.Common/ObjectModel/ObservableCollection.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Lumivast::Common::ObjectModel;
namespace System = Lumivast::Common::System;

namespace {

TEST(ObservableCollectionTest, EachSingleChangeRaisesItsNotifications)
{
    ObservableCollection<int> list(QList<int>{1, 2, 3});
    QStringList seen;
    // An empty item list is logged as -1, which none of the values used here equals. The
    // subscription objects must stay alive while the list is changed.
    auto collection = list.CollectionChanged.SubscribeScoped([&](const NotifyCollectionChangedEventArgs<int>& e) {
        seen.append(QStringLiteral("%1 new=%2@%3 old=%4@%5")
                        .arg(int(e.Action))
                        .arg(e.NewItems.isEmpty() ? -1 : e.NewItems.front())
                        .arg(e.NewStartingIndex)
                        .arg(e.OldItems.isEmpty() ? -1 : e.OldItems.front())
                        .arg(e.OldStartingIndex));
    });
    auto property = list.PropertyChanged.SubscribeScoped(
        [&](const PropertyChangedEventArgs& e) { seen.append(e.PropertyName); });

    list.Insert(1, 9);
    list.Set(0, 7);
    list.Move(0, 3);
    EXPECT_TRUE(list.Remove(2));
    EXPECT_FALSE(list.Remove(42));
    list.Clear();
    // The content runs 1 9 2 3, then 7 9 2 3, then 9 2 3 7, then 9 3 7, then empty. Set and Move
    // keep the length, so they raise no "Count"; the failed removal of 42 raises nothing.
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("Count"), QStringLiteral("Item[]"), QStringLiteral("0 new=9@1 old=-1@-1"),
                        QStringLiteral("Item[]"), QStringLiteral("2 new=7@0 old=1@0"),
                        QStringLiteral("Item[]"), QStringLiteral("3 new=7@3 old=7@0"),
                        QStringLiteral("Count"), QStringLiteral("Item[]"), QStringLiteral("1 new=-1@-1 old=2@1"),
                        QStringLiteral("Count"), QStringLiteral("Item[]"), QStringLiteral("4 new=-1@-1 old=-1@-1"),
                    }));
}

TEST(ObservableCollectionTest, IndexesOutsideTheListFail)
{
    ObservableCollection<int> list(QList<int>{1});
    EXPECT_THROW(list.Insert(2, 0), System::ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(1), System::ArgumentOutOfRangeException);
    EXPECT_THROW(list.Set(-1, 0), System::ArgumentOutOfRangeException);
    EXPECT_THROW((void)list[1], System::ArgumentOutOfRangeException);
    EXPECT_EQ(list.Items(), QList<int>{1});
}

} // namespace
