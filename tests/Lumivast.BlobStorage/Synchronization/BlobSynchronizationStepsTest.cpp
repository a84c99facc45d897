/*
 * Tests the arithmetic that cuts a list of blobs into chunks for a given concurrency. ChunkSizes
 * feeds the result of ChunkSize into SplitList, as one step, and returns the length of each chunk;
 * the edge cases of the two functions are then tried singly.
 */
#include "Lumivast.BlobStorage/Synchronization/BlobSynchronizationSteps.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <numeric>

namespace Lumivast::BlobStorage::Testing {
namespace {

using Synchronization::BlobSynchronizationSteps;

// The items are numbered from 0, so their order can be checked across chunk borders. That check
// cannot notice items left out at the end; the returned sizes show those.
std::vector<std::size_t> ChunkSizes(int count, int concurrency)
{
    std::vector<int> items(static_cast<std::size_t>(count));
    std::iota(items.begin(), items.end(), 0);
    std::vector<std::size_t> sizes;
    int next = 0;
    for (const auto& chunk : BlobSynchronizationSteps::SplitList(
             items, BlobSynchronizationSteps::ChunkSize(qsizetype(count), concurrency))) {
        for (const int item : chunk)
            EXPECT_EQ(item, next++) << "chunks keep the order";
        sizes.push_back(chunk.size());
    }
    return sizes;
}

TEST(BlobSynchronizationStepsTest, CutsBlobsIntoChunksByConcurrency)
{
    struct Case
    {
        int Count;
        int Concurrency;
        std::vector<std::size_t> Sizes;
    };
    // The expected sizes agree with the count divided by three times the concurrency, fraction
    // dropped: 100 / 9 gives 11, so nine chunks hold 99 and the tenth holds 1. Where the quotient
    // is 0, as in 5 / 9, the size is 1.
    const std::vector<std::size_t> ninesOfEleven = {11, 11, 11, 11, 11, 11, 11, 11, 11, 1};
    const Case cases[] = {
        {5, 3, std::vector<std::size_t>(5, 1)},
        {18, 3, std::vector<std::size_t>(9, 2)},
        {100, 3, ninesOfEleven},
        {17, 3, std::vector<std::size_t>(17, 1)},
        {10, 2, std::vector<std::size_t>(10, 1)},
        {13, 2, {2, 2, 2, 2, 2, 2, 1}},
        {1, 1, {1}},
        // A negative concurrency gives a size below 1: one empty chunk, nothing transferred.
        {5, -1, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChunkSizes(c.Count, c.Concurrency), c.Sizes) << c.Count << " blobs, concurrency " << c.Concurrency;
}

TEST(BlobSynchronizationStepsTest, AConcurrencyOfZeroCannotCutBlobsAndAnEmptyListHasNoChunk)
{
    EXPECT_THROW((void)BlobSynchronizationSteps::ChunkSize(1, 0), Common::System::DivideByZeroException);
    EXPECT_TRUE(BlobSynchronizationSteps::SplitList(std::vector<int>(), 1).empty());
    // A size of 0 gives one chunk with nothing in it, unlike the empty list above, which gives no
    // chunk at all.
    EXPECT_EQ(BlobSynchronizationSteps::SplitList(std::vector<int>{1, 2}, 0), std::vector<std::vector<int>>{{}});
}

} // namespace
} // namespace Lumivast::BlobStorage::Testing
