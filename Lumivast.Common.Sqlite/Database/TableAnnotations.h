#pragma once

#include "Lumivast.Common.Sqlite/Database/IndexedAttribute.h"

#include <QString>

#include <any>
#include <optional>
#include <vector>

namespace Lumivast::Common::Sqlite::Database {

//! The table annotations of one record type, built fluently in its TableTraits:
//!
//!     TableAnnotations().Table(QStringLiteral("Mould")).PrimaryKey(&Mould::Id)
//!         .NotNull(&Mould::Name).Indexed(&Mould::Version).Ignore(&Mould::Photos)
//!
//! Members are named by member pointers, so a typo does not compile; a member inherited from a
//! base record is named through the base (`&Base::Id`, which `&Derived::Id` also yields).
class TableAnnotations
{
public:
    //! The annotations of one member.
    struct Member
    {
        std::any Pointer;
        bool PrimaryKey = false;
        bool AutoIncrement = false;
        bool NotNull = false;
        bool Ignore = false;
        //! The column name when it is not the member name.
        QString ColumnName;
        std::vector<IndexedAttribute> Indices;
    };

    //! The table-name annotation. Its presence marks the type as a table of its module, even when
    //! the name is empty (then the class name is used).
    TableAnnotations& Table(QString name)
    {
        _tableName = std::move(name);
        return *this;
    }
    template <typename M, typename C>
    TableAnnotations& PrimaryKey(M C::*member)
    {
        For(member).PrimaryKey = true;
        return *this;
    }
    template <typename M, typename C>
    TableAnnotations& AutoIncrement(M C::*member)
    {
        For(member).AutoIncrement = true;
        return *this;
    }
    template <typename M, typename C>
    TableAnnotations& NotNull(M C::*member)
    {
        For(member).NotNull = true;
        return *this;
    }
    template <typename M, typename C>
    TableAnnotations& Ignore(M C::*member)
    {
        For(member).Ignore = true;
        return *this;
    }
    template <typename M, typename C>
    TableAnnotations& Column(M C::*member, QString columnName)
    {
        For(member).ColumnName = std::move(columnName);
        return *this;
    }
    //! An index over the member; several members with one index name form one index.
    template <typename M, typename C>
    TableAnnotations& Indexed(M C::*member, QString indexName = QString(), int order = 0,
                              bool unique = false)
    {
        For(member).Indices.push_back(IndexedAttribute{std::move(indexName), order, unique});
        return *this;
    }
    template <typename M, typename C>
    TableAnnotations& Unique(M C::*member, QString indexName = QString(), int order = 0)
    {
        return Indexed(member, std::move(indexName), order, true);
    }

    [[nodiscard]] const std::optional<QString>& TableName() const noexcept { return _tableName; }

    //! The annotations of a member, or null when it has none.
    template <typename P>
    [[nodiscard]] const Member* Find(P pointer) const
    {
        for (const Member& member : _members) {
            if (const P* stored = std::any_cast<P>(&member.Pointer); stored && *stored == pointer)
                return &member;
        }
        return nullptr;
    }

private:
    template <typename P>
    Member& For(P pointer)
    {
        for (Member& member : _members) {
            if (const P* stored = std::any_cast<P>(&member.Pointer); stored && *stored == pointer)
                return member;
        }
        Member& added = _members.emplace_back();
        added.Pointer = pointer;
        return added;
    }

    std::optional<QString> _tableName;
    std::vector<Member> _members;
};

} // namespace Lumivast::Common::Sqlite::Database
