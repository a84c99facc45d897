#pragma once

#include "Lumivast.Common.Sqlite/Database/CreateFlags.h"
#include "Lumivast.Common.Sqlite/Database/IndexedAttribute.h"
#include "Lumivast.Common.Sqlite/Database/SqlValue.h"
#include "Lumivast.Common.Sqlite/Database/TableTraits.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/System/TypeName.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Lumivast::Common::Sqlite::Database {

//! How one record type maps to one table: its name, its columns in member order (base members
//! first), the primary key and the columns of each kind of insert. Built once per type and
//! create-flags from the type's Boost.Describe members and its TableTraits, then shared and never
//! changed, so any thread may read it.
class TableMapping
{
public:
    //! One mapped member.
    class Column
    {
    public:
        using Getter = std::function<SqlValue(const void* record)>;
        using Setter = std::function<void(void* record, const SqlValue& value)>;
        using Declaration = QString (*)(bool storeDateTimeAsTicks, bool storeTimeSpanAsTicks);

        Column(QString name, QString propertyName, const std::type_info& memberType,
               bool isPrimaryKey, bool isAutoIncrement, bool isNotNull, bool isNullableType,
               std::vector<IndexedAttribute> indices, Declaration declaration, Getter getter,
               Setter setter, std::any memberPointer);

        //! The column name in the table.
        [[nodiscard]] const QString& Name() const noexcept { return _name; }
        //! The member name in the record.
        [[nodiscard]] const QString& PropertyName() const noexcept { return _propertyName; }
        [[nodiscard]] const std::type_info& MemberType() const noexcept { return *_memberType; }
        [[nodiscard]] bool IsPK() const noexcept { return _isPrimaryKey; }
        [[nodiscard]] bool IsAutoInc() const noexcept { return _isAutoIncrement; }
        //! Declared "not null": a primary key or a not-null annotation.
        [[nodiscard]] bool IsNotNull() const noexcept { return _isPrimaryKey || _isNotNull; }
        //! Whether the member type has NULL among its values (text, bytes, optionals).
        [[nodiscard]] bool IsNullableType() const noexcept { return _isNullableType; }
        [[nodiscard]] const std::vector<IndexedAttribute>& Indices() const noexcept { return _indices; }
        //! The SQL type of the column ("integer", "bigint", "float", "varchar", "varchar(36)", ...).
        [[nodiscard]] QString DeclaredType(bool storeDateTimeAsTicks, bool storeTimeSpanAsTicks) const
        {
            return _declaration(storeDateTimeAsTicks, storeTimeSpanAsTicks);
        }

        //! The member's value on a record of the mapped type.
        [[nodiscard]] SqlValue GetValue(const void* record) const { return _getter(record); }
        //! Sets the member of a record of the mapped type from a column value.
        void SetValue(void* record, const SqlValue& value) const { _setter(record, value); }

        //! Whether this column maps the member the pointer names.
        template <typename P>
        [[nodiscard]] bool Is(P memberPointer) const
        {
            const P* stored = std::any_cast<P>(&_memberPointer);
            return stored && *stored == memberPointer;
        }

    private:
        QString _name;
        QString _propertyName;
        const std::type_info* _memberType;
        bool _isPrimaryKey;
        bool _isAutoIncrement;
        bool _isNotNull;
        bool _isNullableType;
        std::vector<IndexedAttribute> _indices;
        Declaration _declaration;
        Getter _getter;
        Setter _setter;
        std::any _memberPointer;
    };

    using Factory = std::shared_ptr<void> (*)();

    TableMapping(const std::type_info& type, QString tableName, bool hasTableAnnotation,
                 CreateFlags createFlags, std::vector<Column> columns, Factory factory);

    TableMapping(const TableMapping&) = delete;
    TableMapping& operator=(const TableMapping&) = delete;

    //! The mapping of a record type, built on first use and shared afterwards.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<const TableMapping> Get(CreateFlags createFlags = CreateFlag::None);

    [[nodiscard]] const std::type_info& MappedType() const noexcept { return *_type; }
    [[nodiscard]] std::type_index MappedTypeIndex() const noexcept { return std::type_index(*_type); }
    //! The class name without namespace.
    [[nodiscard]] QString MappedTypeName() const { return System::ShortTypeName(*_type); }
    //! The dotted full class name.
    [[nodiscard]] QString MappedTypeFullName() const { return System::FullTypeName(*_type); }

    //! The table-name annotation's name when it is not empty, else the class name.
    [[nodiscard]] const QString& TableName() const noexcept { return _tableName; }
    //! Whether the type carries a table-name annotation at all.
    [[nodiscard]] bool HasTableAnnotation() const noexcept { return _hasTableAnnotation; }
    [[nodiscard]] CreateFlags GetCreateFlags() const noexcept { return _createFlags; }

    [[nodiscard]] const std::vector<Column>& Columns() const noexcept { return _columns; }
    //! The column of a member by member name, or null.
    [[nodiscard]] const Column* FindColumnWithPropertyName(const QString& propertyName) const;
    //! The column of a column name (case-insensitive, as SQLite compares names), or null.
    [[nodiscard]] const Column* FindColumn(const QString& columnName) const;
    //! The column of a member by member pointer, or null.
    template <typename P>
    [[nodiscard]] const Column* FindColumnWithMember(P memberPointer) const
    {
        for (const Column& column : _columns) {
            if (column.Is(memberPointer))
                return &column;
        }
        return nullptr;
    }
    //! The primary-key column: the last one marked, or null.
    [[nodiscard]] const Column* PK() const noexcept { return _pk; }
    //! Whether the primary key is auto-incremented by the database.
    [[nodiscard]] bool HasAutoIncPK() const noexcept { return _pk && _pk->IsAutoInc(); }
    //! The columns a plain insert writes: all but auto-increment ones.
    [[nodiscard]] const std::vector<const Column*>& InsertColumns() const noexcept { return _insertColumns; }
    //! The columns an insert-or-replace writes: all.
    [[nodiscard]] const std::vector<const Column*>& InsertOrReplaceColumns() const noexcept
    {
        return _insertOrReplaceColumns;
    }

    //! A new default-constructed record of the mapped type.
    [[nodiscard]] std::shared_ptr<void> CreateInstance() const { return _factory(); }

    // The mapper's statements for one record, built once with every identifier quoted.
    //! "insert into "T"("A","B") values (?,?)", or "... default values" without columns.
    [[nodiscard]] const QString& InsertSql() const noexcept { return _insertSql; }
    //! "insert or replace into ..." over all columns.
    [[nodiscard]] const QString& InsertOrReplaceSql() const noexcept { return _insertOrReplaceSql; }
    //! "update "T" set "A" = ?, "B" = ? where "Id" = ?"; empty without a primary key or without
    //! other columns.
    [[nodiscard]] const QString& UpdateSql() const noexcept { return _updateSql; }
    //! The columns UpdateSql sets, in placeholder order (the key follows them).
    [[nodiscard]] const std::vector<const Column*>& UpdateColumns() const noexcept { return _updateColumns; }
    //! "delete from "T" where "Id" = ?"; empty without a primary key.
    [[nodiscard]] const QString& DeleteSql() const noexcept { return _deleteSql; }
    //! "select * from "T" where "Id" = ?"; empty without a primary key.
    [[nodiscard]] const QString& SelectByPKSql() const noexcept { return _selectByPkSql; }

private:
    using Builder = std::shared_ptr<const TableMapping> (*)(CreateFlags);
    static std::shared_ptr<const TableMapping> GetOrBuild(const std::type_info& type,
                                                          CreateFlags createFlags, Builder builder);
    template <typename T>
    static std::shared_ptr<const TableMapping> Build(CreateFlags createFlags);

    const std::type_info* _type;
    QString _tableName;
    bool _hasTableAnnotation;
    CreateFlags _createFlags;
    std::vector<Column> _columns;
    Factory _factory;
    const Column* _pk = nullptr;
    std::vector<const Column*> _insertColumns;
    std::vector<const Column*> _insertOrReplaceColumns;
    std::vector<const Column*> _updateColumns;
    QString _insertSql;
    QString _insertOrReplaceSql;
    QString _updateSql;
    QString _deleteSql;
    QString _selectByPkSql;
};

template <typename T>
std::shared_ptr<const TableMapping> TableMapping::Get(CreateFlags createFlags)
{
    static_assert(boost::describe::has_describe_members<T>::value,
                  "A mapped record needs BOOST_DESCRIBE_STRUCT");
    return GetOrBuild(typeid(T), createFlags, &TableMapping::Build<T>);
}

template <typename T>
std::shared_ptr<const TableMapping> TableMapping::Build(CreateFlags createFlags)
{
    namespace bd = boost::describe;
    const TableAnnotations annotations = TableTraits<T>::Annotations();
    std::vector<Column> columns;
    using Members = bd::describe_members<T, bd::mod_public | bd::mod_inherited>;
    boost::mp11::mp_for_each<Members>([&](auto descriptor) {
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*descriptor.pointer)>;
        const TableAnnotations::Member* annotation = annotations.Find(descriptor.pointer);
        if (annotation && annotation->Ignore)
            return;
        const QString propertyName = QString::fromUtf8(descriptor.name);
        if constexpr (SqlMappable<M>) {
            const auto pointer = descriptor.pointer;
            QString name = annotation && !annotation->ColumnName.isEmpty() ? annotation->ColumnName
                                                                          : propertyName;
            columns.emplace_back(
                std::move(name), propertyName, typeid(M), annotation && annotation->PrimaryKey,
                annotation && annotation->AutoIncrement, annotation && annotation->NotNull,
                SqlValueTraits<M>::IsNullableType,
                annotation ? annotation->Indices : std::vector<IndexedAttribute>{},
                &SqlValueTraits<M>::Declaration,
                [pointer](const void* record) {
                    return SqlValueTraits<M>::ToSql(static_cast<const T*>(record)->*pointer);
                },
                [pointer](void* record, const SqlValue& value) {
                    static_cast<T*>(record)->*pointer = SqlValueTraits<M>::FromSql(value);
                },
                std::any(pointer));
        } else {
            throw System::NotSupportedException(
                QStringLiteral("Don't know about %1 (member %2 of %3); ignore it in the table "
                               "annotations")
                    .arg(System::FullTypeName<M>(), propertyName, System::FullTypeName<T>()));
        }
    });
    const std::optional<QString>& annotated = annotations.TableName();
    QString tableName = annotated && !annotated->isEmpty() ? *annotated : System::ShortTypeName(typeid(T));
    return std::make_shared<const TableMapping>(
        typeid(T), std::move(tableName), annotated.has_value(), createFlags, std::move(columns),
        +[]() -> std::shared_ptr<void> { return std::make_shared<T>(); });
}

} // namespace Lumivast::Common::Sqlite::Database
