/*
 * Checks a collector that hands out one shared statistic per record type and creates it at the
 * first request, also when several threads ask at once. Counts are added on the returned object,
 * and the collector's change queries see them there.
 */
#include "Lumivast.EntityModel.Synchronization/Statistics/StatisticsCollector.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Statistics {

namespace {
struct Mould
{
};
struct Checklist
{
};
} // namespace

TEST(StatisticsCollectorTest, OneStatisticPerTypeCountsAndReportsChanges)
{
    StatisticsCollector collector;
    EXPECT_FALSE(collector.AnyChanged({}));
    EXPECT_FALSE(collector.DidChange<Checklist>()); // creates the empty entry
    // The one entry is Checklist's: asking about a type registers it, while the empty list above
    // added nothing.
    EXPECT_EQ(collector.Generate().size(), 1u);

    auto mould = collector.DifferencesForType<Mould>();
    EXPECT_EQ(mould, collector.DifferencesForType(typeid(Mould)));
    mould->AddDownloaded(3);
    EXPECT_TRUE(collector.DidChange<Mould>());
    EXPECT_TRUE(collector.AnyChanged({typeid(Checklist), typeid(Mould)}));
    EXPECT_FALSE(collector.AnyChanged({typeid(Checklist)}));
    EXPECT_EQ(mould->Downloaded(), 3);
    EXPECT_EQ(mould->Inserted() + mould->Updated() + mould->Deleted(), 0);
}

TEST(StatisticsCollectorTest, ConcurrentFirstUsesShareOneStatistic)
{
    StatisticsCollector collector;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&collector] {
            // Looks the statistic up anew in each round, so the threads compete for its creation
            // as well as for the counter.
            for (int i = 0; i < 1000; ++i)
                collector.DifferencesForType<Mould>()->AddInserted(1);
        });
    for (auto& thread : threads)
        thread.join();
    // 8 threads times 1000 increments; a second statistic or a lost increment would give less.
    EXPECT_EQ(collector.DifferencesForType<Mould>()->Inserted(), 8000);
}

} // namespace Lumivast::EntityModel::Synchronization::Statistics
