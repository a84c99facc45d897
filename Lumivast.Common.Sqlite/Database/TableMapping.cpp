/*
 * Turns a finished list of columns into the lookup lists and SQL texts for single-record
 * statements, and keeps the finished mappings in a process-wide cache. The constructor sorts the
 * columns by role first, because the statements are then written from those lists and their
 * placeholders follow the same order. Code that binds values must walk the matching list in that
 * order. Requests for a mapping go through the cache, which calls the supplied builder only on a
 * miss.
 */
#include "Lumivast.Common.Sqlite/Database/TableMapping.h"

#include "Lumivast.Common.Sqlite/Database/SqlIdentifier.h"

#include <QStringList>

#include <map>
#include <mutex>
#include <utility>

namespace Lumivast::Common::Sqlite::Database {

// The type_info is kept by address, which stays valid because such objects live until the program
// ends.
TableMapping::Column::Column(QString name, QString propertyName, const std::type_info& memberType,
                             bool isPrimaryKey, bool isAutoIncrement, bool isNotNull,
                             bool isNullableType, std::vector<IndexedAttribute> indices,
                             Declaration declaration, Getter getter, Setter setter,
                             std::any memberPointer)
    : _name(std::move(name))
    , _propertyName(std::move(propertyName))
    , _memberType(&memberType)
    , _isPrimaryKey(isPrimaryKey)
    , _isAutoIncrement(isAutoIncrement)
    , _isNotNull(isNotNull)
    , _isNullableType(isNullableType)
    , _indices(std::move(indices))
    , _declaration(declaration)
    , _getter(std::move(getter))
    , _setter(std::move(setter))
    , _memberPointer(std::move(memberPointer))
{
}

TableMapping::TableMapping(const std::type_info& type, QString tableName, bool hasTableAnnotation,
                           CreateFlags createFlags, std::vector<Column> columns, Factory factory)
    : _type(&type)
    , _tableName(std::move(tableName))
    , _hasTableAnnotation(hasTableAnnotation)
    , _createFlags(createFlags)
    , _columns(std::move(columns))
    , _factory(factory)
{
    // The lists hold pointers into _columns, so that vector must not grow or be reassigned after
    // this point.
    for (const Column& column : _columns) {
        if (column.IsPK())
            _pk = &column;
        if (!column.IsAutoInc())
            _insertColumns.push_back(&column);
        _insertOrReplaceColumns.push_back(&column);
    }
    // Needs its own pass, since _pk is final only after the loop above. If A and then B are marked
    // as keys, B becomes _pk and A is updated like an ordinary column.
    for (const Column& column : _columns) {
        if (&column != _pk)
            _updateColumns.push_back(&column);
    }

    const QString table = SqlIdentifier::Quote(_tableName);
    const auto insertSql = [&table](const QString& verb, const std::vector<const Column*>& columns) {
        // SQL has no form for an empty column list; this case arises, for example, when the sole
        // column is auto-increment.
        if (columns.empty())
            return verb + QStringLiteral(" into ") + table + QStringLiteral(" default values");
        QStringList names;
        QStringList placeholders;
        for (const Column* column : columns) {
            names << SqlIdentifier::Quote(column->Name());
            placeholders << QStringLiteral("?");
        }
        return verb + QStringLiteral(" into ") + table + QLatin1Char('(') + names.join(QLatin1Char(','))
            + QStringLiteral(") values (") + placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    _insertSql = insertSql(QStringLiteral("insert"), _insertColumns);
    _insertOrReplaceSql = insertSql(QStringLiteral("insert or replace"), _insertOrReplaceColumns);
    if (_pk) {
        const QString keyTest = SqlIdentifier::Quote(_pk->Name()) + QStringLiteral(" = ?");
        if (!_updateColumns.empty()) {
            QStringList assignments;
            for (const Column* column : _updateColumns)
                assignments << SqlIdentifier::Quote(column->Name()) + QStringLiteral(" = ?");
            // The key's placeholder comes last: with columns Id (key), A and B, the values bind as
            // A, B, Id.
            _updateSql = QStringLiteral("update ") + table + QStringLiteral(" set ")
                + assignments.join(QStringLiteral(", ")) + QStringLiteral(" where ") + keyTest;
        }
        _deleteSql = QStringLiteral("delete from ") + table + QStringLiteral(" where ") + keyTest;
        _selectByPkSql = QStringLiteral("select * from ") + table + QStringLiteral(" where ") + keyTest;
    }
}

const TableMapping::Column* TableMapping::FindColumnWithPropertyName(const QString& propertyName) const
{
    // Unlike FindColumn, this match is case-sensitive, as C++ member names are.
    for (const Column& column : _columns) {
        if (column.PropertyName() == propertyName)
            return &column;
    }
    return nullptr;
}

const TableMapping::Column* TableMapping::FindColumn(const QString& columnName) const
{
    for (const Column& column : _columns) {
        if (column.Name().compare(columnName, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

std::shared_ptr<const TableMapping> TableMapping::GetOrBuild(const std::type_info& type,
                                                             CreateFlags createFlags, Builder builder)
{
    // One process-wide cache: a mapping never changes once built.
    static std::mutex mutex;
    static std::map<std::pair<std::type_index, int>, std::shared_ptr<const TableMapping>> cache;

    // The flags are part of the key, so one type requested with two flag sets gets two separate
    // mappings.
    const auto key = std::make_pair(std::type_index(type), createFlags.toInt());
    {
        std::lock_guard lock(mutex);
        if (const auto found = cache.find(key); found != cache.end())
            return found->second;
    }
    // Built outside the lock: annotations are user code and may ask for other mappings.
    std::shared_ptr<const TableMapping> built = builder(createFlags);
    // Two threads may both have built the same mapping by now. try_emplace keeps the entry stored
    // first, so both callers receive that one and the later build is dropped. If the builder
    // throws, nothing is cached and the next request builds again.
    std::lock_guard lock(mutex);
    return cache.try_emplace(key, std::move(built)).first->second;
}

} // namespace Lumivast::Common::Sqlite::Database
