/*
 * Checks a comparer that serves both as equality and as hash for versioned objects, looking at
 * nothing but their version. It is called with shared pointers, plain references and null
 * pointers, and then drives an unordered set.
 */
#include "Lumivast.ContentModel/VersionEqualityComparer.h"

#include "Lumivast.ContentModel/IVersioned.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <unordered_set>

using Lumivast::ContentModel::IVersioned;
using Lumivast::ContentModel::VersionEqualityComparer;

namespace {

// The id plays no part in Version, so rows with different ids can still count as equal.
struct Row : IVersioned<std::int64_t>
{
    Row(int id, std::int64_t version)
        : id(id)
        , version(version)
    { }
    [[nodiscard]] std::int64_t Version() const override { return version; }
    int id;
    std::int64_t version;
};

TEST(VersionEqualityComparer, ComparesAndHashesByTheVersionAlone)
{
    const VersionEqualityComparer<std::int64_t> comparer;
    const auto a = std::make_shared<Row>(1, 7);
    const auto sameVersion = std::make_shared<Row>(2, 7);
    const auto otherVersion = std::make_shared<Row>(1, 8);
    const std::shared_ptr<Row> none;

    EXPECT_TRUE(comparer(a, sameVersion));
    EXPECT_EQ(comparer(a), comparer(sameVersion));
    EXPECT_FALSE(comparer(a, otherVersion));
    EXPECT_TRUE(comparer(*a, *sameVersion));
    // Two nulls are equal and hash to 0, while a null never equals a row, whichever side it is on.
    EXPECT_TRUE(comparer(none, none));
    EXPECT_FALSE(comparer(a, none));
    EXPECT_FALSE(comparer(none, a));
    EXPECT_EQ(comparer(none), 0U);

    std::unordered_set<std::shared_ptr<Row>, VersionEqualityComparer<std::int64_t>,
        VersionEqualityComparer<std::int64_t>>
        rows{a, sameVersion, otherVersion};
    // The two rows with version 7 fall together and the one with version 8 stays apart, which
    // leaves 2 of the 3.
    EXPECT_EQ(rows.size(), 2U);
}

} // namespace
