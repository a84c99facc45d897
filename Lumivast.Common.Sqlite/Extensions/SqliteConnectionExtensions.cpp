/*
 * Builds the create statement and the index list of a type from its table mapping. The index
 * annotations are grouped by index name before the database is asked about the table. If the table
 * lookup comes back empty, the column declarations are stripped of their own key clause and
 * joined, and the key columns follow in one clause at the end. The collected indexes are then put
 * in column order and handed to the connection one at a time.
 */
#include "Lumivast.Common.Sqlite/Extensions/SqliteConnectionExtensions.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"
#include "Lumivast.Common.Sqlite/Extensions/IndexInfo.h"
#include "Lumivast.Common/System/Exception.h"

#include <QStringList>

#include <algorithm>

namespace Lumivast::Common::Sqlite::Extensions {

using Database::SqlIdentifier;
using Database::TableMapping;

namespace {

//! The column's declaration without its "primary key": the key is declared once for the table.
QString DeclarationWithoutPrimaryKey(const TableMapping::Column& column, bool storeDateTimeAsTicks)
{
    QString declaration = Database::SQLiteConnection::ColumnDeclaration(column, storeDateTimeAsTicks, false);
    // The mapper writes the quoted name first; only the text after it can hold the clause, so a
    // column name that contains "primary key" stays intact.
    const qsizetype nameLength = SqlIdentifier::Quote(column.Name()).size();
    QString clauses = declaration.mid(nameLength);
    // SQLite accepts one primary key per table, so two key columns that each kept the clause would
    // make the statement fail. A declaration whose text after the name is " integer primary key
    // not null" becomes " integer not null".
    clauses.remove(QStringLiteral(" primary key"));
    return declaration.left(nameLength) + clauses;
}

// Merges the attributes of all columns into one entry per index name. If column A names index IX
// with order 2 and column B names it with order 1, the result is a single IX holding A then B; the
// caller sorts them into B, A.
std::vector<IndexInfo> CollectIndexes(const TableMapping& map)
{
    std::vector<IndexInfo> indexes; // in the order their names are first seen
    for (const TableMapping::Column& column : map.Columns()) {
        for (const Database::IndexedAttribute& attribute : column.Indices()) {
            // An attribute without a name gets one from table and column, so column Artist of
            // table Track gives Track_Artist.
            const QString name =
                attribute.Name.isEmpty() ? map.TableName() + QLatin1Char('_') + column.Name() : attribute.Name;
            auto found = std::find_if(indexes.begin(), indexes.end(), [&](const IndexInfo& index) { return index.IndexName == name; });
            if (found == indexes.end()) {
                indexes.push_back(IndexInfo{name, map.TableName(), attribute.Unique, {}});
                // The insertion may move the vector's storage and invalidate the iterator, so it
                // is taken again from the new end.
                found = std::prev(indexes.end());
            } else if (found->Unique != attribute.Unique) {
                // The first attribute seen for a name fixes the uniqueness; later ones have to
                // agree with it.
                throw System::Exception(
                    QStringLiteral("All the columns in an index must have the same value for their Unique property"));
            }
            found->Columns.push_back(IndexedColumn{attribute.Order, column.Name()});
        }
    }
    return indexes;
}

} // namespace

void SqliteConnectionExtensions::CreateCompositePrimaryKeyTable(Database::SQLiteConnection& connection,
                                                                const Database::RecordType& ty,
                                                                Database::CreateFlags createFlags)
{
    const std::shared_ptr<const TableMapping> map = connection.GetMapping(ty, createFlags);
    if (map->Columns().empty())
        throw System::Exception(QStringLiteral("Cannot create a table without columns (does '%1' have public properties?)")
                                    .arg(ty.FullName()));
    // Checked before anything is created, so a conflicting annotation changes nothing.
    std::vector<IndexInfo> indexes = CollectIndexes(*map);

    if (connection.GetTableInfo(map->TableName()).empty()) {
        const bool fts3 = createFlags.testFlag(Database::CreateFlag::FullTextSearch3);
        const bool fts4 = createFlags.testFlag(Database::CreateFlag::FullTextSearch4);
        QStringList declarations;
        QStringList keys;
        for (const TableMapping::Column& column : map->Columns()) {
            declarations << DeclarationWithoutPrimaryKey(column, connection.StoreDateTimeAsTicks());
            if (column.IsPK())
                keys << SqlIdentifier::Quote(column.Name());
        }
        // With both flags set, fts3 wins, because it is tested first.
        QString sql = QStringLiteral("create ") + (fts3 || fts4 ? QStringLiteral("virtual ") : QString())
            + QStringLiteral("table if not exists ") + SqlIdentifier::Quote(map->TableName()) + QLatin1Char(' ')
            + (fts3 ? QStringLiteral("using fts3 ") : fts4 ? QStringLiteral("using fts4 ") : QString())
            + QStringLiteral("(\n") + declarations.join(QStringLiteral(",\n"));
        // Key columns keep the mapping's order, so keys A and B end as PRIMARY KEY(A,B) with both
        // names quoted. Without key columns the clause is left out, as an empty column list is a
        // syntax error.
        if (!keys.empty())
            sql += QStringLiteral(",PRIMARY KEY(") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
        sql += QLatin1Char(')');
        connection.Execute(sql);
    }

    for (IndexInfo& index : indexes) {
        // The column order decides which lookups an index can serve. Columns with equal Order stay
        // in mapping order because the sort is stable.
        std::stable_sort(index.Columns.begin(), index.Columns.end(),
                         [](const IndexedColumn& a, const IndexedColumn& b) { return a.Order < b.Order; });
        std::vector<QString> columns;
        for (const IndexedColumn& column : index.Columns)
            columns.push_back(column.ColumnName);
        connection.CreateIndex(index.IndexName, index.TableName, columns, index.Unique);
    }
}

} // namespace Lumivast::Common::Sqlite::Extensions
