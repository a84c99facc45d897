#pragma once

#include "Lumivast.Common.Sqlite/Database/SqlValue.h"

#include <QString>

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Models::Database::User {

//! The key of a table that holds at most one row: it always reads as 0 and ignores what is
//! assigned to it, so every insert-or-replace overwrites the single row.
class SingleRowId
{
public:
    constexpr SingleRowId() noexcept = default;
    constexpr SingleRowId(std::int32_t /*ignored*/) noexcept {} // NOLINT(google-explicit-constructor)
    constexpr SingleRowId& operator=(std::int32_t /*ignored*/) noexcept { return *this; }
    [[nodiscard]] constexpr operator std::int32_t() const noexcept { return 0; } // NOLINT(google-explicit-constructor)
    [[nodiscard]] constexpr bool operator==(const SingleRowId&) const noexcept = default;
};

} // namespace Lumivast::EntityModel::Synchronization::Models::Database::User

template <>
struct Lumivast::Common::Sqlite::Database::SqlValueTraits<Lumivast::EntityModel::Synchronization::Models::Database::User::SingleRowId>
{
    using T = Lumivast::EntityModel::Synchronization::Models::Database::User::SingleRowId;
    static constexpr bool IsNullableType = false;
    static SqlValue ToSql(const T&) { return SqlValue::Integer(0); }
    static T FromSql(const SqlValue&) { return T(); }
    static QString Declaration(bool, bool) { return QStringLiteral("integer"); }
};
