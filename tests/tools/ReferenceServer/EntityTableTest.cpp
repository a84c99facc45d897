#include "tools/ReferenceServer/EntityTable.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace ReferenceServer::Testing {
namespace {

const QString Now = QStringLiteral("2026-01-01T00:00:00.000Z");

QJsonObject Row(int n)
{
    return QJsonObject{{QStringLiteral("Id"), QStringLiteral("row-%1").arg(n)}, {QStringLiteral("n"), n}};
}

//! The versions of the change feed above `after`, read from every stored row.
std::vector<qint64> FeedAbove(const EntityTable& table, qint64 after)
{
    std::vector<qint64> versions;
    for (const QJsonObject& row : table.Rows()) {
        const qint64 version = row.value(QStringLiteral("version")).toInteger();
        if (version > after)
            versions.push_back(version);
    }
    return versions;
}

// Every page of every filter, after updates, soft deletes and purges have left holes in the
// versions, is the part of the change feed that the offset names, with the feed's total.
TEST(EntityTableTest, EveryPageOfTheChangeFeedIsThePartTheOffsetNames)
{
    EntityTable table;
    for (int n = 0; n < 300; ++n)
        table.Put(Row(n), Now);
    for (int n = 0; n < 300; n += 7)
        table.Put(Row(n), Now);
    for (int n = 3; n < 300; n += 11)
        table.SoftDelete(QStringLiteral("ROW-%1").arg(n), Now);
    for (int n = 5; n < 300; n += 13)
        table.Purge(QStringLiteral("row-%1").arg(n));
    table.Put(Row(5), Now);
    table.Put(Row(1000), Now);

    for (const qint64 after : {qint64(0), qint64(1), qint64(150), qint64(299), qint64(300), qint64(340),
                               table.MaxVersion() - 1, table.MaxVersion(), table.MaxVersion() + 5}) {
        const std::vector<qint64> feed = FeedAbove(table, after);
        for (const qsizetype perPage : {qsizetype(1), qsizetype(7), qsizetype(100), qsizetype(1000)}) {
            for (qsizetype offset = 0; offset <= qsizetype(feed.size()) + perPage; offset += perPage) {
                SCOPED_TRACE(testing::Message() << "after " << after << ", " << perPage << " a page, offset " << offset);
                qsizetype total = -1;
                std::vector<qint64> page;
                for (const EntityTable::Row* row : table.ChangedAfter(after, offset, perPage, total))
                    page.push_back(row->Version);
                const auto begin = feed.begin() + std::min(offset, qsizetype(feed.size()));
                const auto end = feed.begin() + std::min(offset + perPage, qsizetype(feed.size()));
                ASSERT_EQ(page, std::vector<qint64>(begin, end));
                ASSERT_EQ(total, qsizetype(feed.size()));
            }
        }
    }
}

//! The ids of the live rows in the order of their keys, read from every stored row.
std::vector<QString> LiveIds(const EntityTable& table)
{
    std::vector<QString> ids;
    for (const QJsonObject& row : table.Rows())
        if (row.value(QStringLiteral("deleted_at")).isNull())
            ids.push_back(row.value(QStringLiteral("Id")).toString());
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return EntityTable::KeyOf(a) < EntityTable::KeyOf(b); });
    return ids;
}

// Between two pages of the snapshot the table changes in each way a row can join or leave the
// live rows, or stay among them; every page is the part of the live rows as they are then.
TEST(EntityTableTest, EverySnapshotPageIsThePartOfTheLiveRowsAsTheyAreThen)
{
    EntityTable table;
    for (int n = 100; n < 160; ++n)
        table.Put(Row(n), Now);
    const std::function<void()> changes[] = {
        [&] { table.Put(Row(120), Now); },                       // an update of a live row
        [&] { table.Put(Row(101), Now); },                       // an update in front of the page
        [&] { table.Put(Row(10), Now); },                        // a new row in front of the page
        [&] { table.SoftDelete(QStringLiteral("row-102"), Now); }, // a live row deleted
        [&] { table.Purge(QStringLiteral("ROW-103")); },          // a live row purged
        [&] { table.Purge(QStringLiteral("row-102")); },          // a deleted row purged
        [&] { table.Put(Row(102), Now); },                       // a purged row made anew
        [&] { table.SoftDelete(QStringLiteral("row-150"), Now); },
        [&] { table.Put(Row(150), Now); },                       // a deleted row put live again
        [&] {},
    };
    constexpr qsizetype PerPage = 3;
    qsizetype offset = 0;
    for (const auto& change : changes) {
        change();
        for (int read = 0; read < 2; ++read, offset += PerPage) {
            SCOPED_TRACE(testing::Message() << "offset " << offset);
            const std::vector<QString> live = LiveIds(table);
            std::vector<QString> page;
            for (const EntityTable::Row* row : table.Live(offset, PerPage))
                page.push_back(row->Json.value(QStringLiteral("Id")).toString());
            const auto begin = live.begin() + std::min(offset, qsizetype(live.size()));
            const auto end = live.begin() + std::min(offset + PerPage, qsizetype(live.size()));
            ASSERT_EQ(page, std::vector<QString>(begin, end));
            ASSERT_EQ(table.LiveCount(), qsizetype(live.size()));
        }
    }
}

} // namespace
} // namespace ReferenceServer::Testing
