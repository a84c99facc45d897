/*
 * Exercises a collection that sorts items into added, unmodified, modified and removed lists and
 * takes an item only once across them. The calls that place an item return whether it was
 * accepted, so the tests look at that answer first and at the lists afterwards. Equality comes
 * from a comparer, and lists handed to the constructor bypass the duplicate check.
 */
#include "Lumivast.ContentModel/Collections/Diff/EnumerableDifferences.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/Collections/DelegateEqualityComparer.h"

#include <gtest/gtest.h>

#include <vector>

using Lumivast::Common::System::ArgumentNullException;
using Lumivast::ContentModel::Collections::DelegateEqualityComparer;
using Lumivast::ContentModel::Collections::IEqualityComparer;
using Lumivast::ContentModel::Collections::Diff::EnumerableDifference;
using Lumivast::ContentModel::Collections::Diff::EnumerableDifferences;

namespace {

TEST(EnumerableDifferencesTest, AnItemStandsOnceAcrossAllLists)
{
    EnumerableDifferences<int> differences;
    EXPECT_TRUE(differences.ItemAdded(1));
    // Item 1 already stands in Added, so neither another list nor the general AddDifference call
    // can place it again; the first placement wins.
    EXPECT_FALSE(differences.ItemRemoved(1));
    EXPECT_FALSE(differences.AddDifference(EnumerableDifference::Modified, 1));
    EXPECT_TRUE(differences.ItemUnmodified(2));
    EXPECT_TRUE(differences.ItemModified(3));
    EXPECT_TRUE(differences.ItemRemoved(4));

    EXPECT_EQ(differences.Added(), std::vector<int>{1});
    EXPECT_EQ(differences.Unmodified(), std::vector<int>{2});
    EXPECT_EQ(differences.Modified(), std::vector<int>{3});
    EXPECT_EQ(differences.Removed(), std::vector<int>{4});
    EXPECT_EQ(differences.ToString().toStdString(), "1 added, 1 modified, 1 removed, 1 unmodified");
}

TEST(EnumerableDifferencesTest, TheComparerDecidesWhatIsEqual)
{
    // Even and odd numbers: one of each kind gets in.
    EnumerableDifferences<int> differences(DelegateEqualityComparer<int>::Create(
        [](int x, int y) { return x % 2 == y % 2; }, [](int x) { return std::size_t(x % 2); }));
    EXPECT_TRUE(differences.ItemAdded(2));
    // 4 hashes to 0 and equals 2 under this comparer, so it is refused, while 3 hashes to 1 and
    // gets in.
    EXPECT_FALSE(differences.ItemAdded(4));
    EXPECT_TRUE(differences.ItemRemoved(3));
    EXPECT_EQ(differences.Added(), std::vector<int>{2});
    EXPECT_EQ(differences.Removed(), std::vector<int>{3});
}

TEST(EnumerableDifferencesTest, ReadyListsAreTakenWithoutTheDuplicateCheck)
{
    // The arguments are unmodified, added, removed and modified items, in that order: 1 ends up
    // twice in the first list and once in the last.
    EnumerableDifferences<int> differences({1, 1}, {2}, {}, {1});
    EXPECT_EQ(differences.Unmodified(), (std::vector<int>{1, 1}));
    EXPECT_EQ(differences.Modified(), std::vector<int>{1});
    // Ready items are not recorded, so placing one of them again is accepted.
    EXPECT_TRUE(differences.ItemAdded(1));
    EXPECT_EQ(differences.Added(), (std::vector<int>{2, 1}));
}

TEST(EnumerableDifferencesTest, NullComparerIsRejected)
{
    try {
        EnumerableDifferences<int> differences(nullptr);
        FAIL() << "no exception";
    } catch (const ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName().toStdString(), "comparer");
    }
}

} // namespace
