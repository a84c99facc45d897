#include "tools/ReferenceServer/EntityTable.h"

#include <QJsonObject>

#include <gtest/gtest.h>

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

} // namespace
} // namespace ReferenceServer::Testing
