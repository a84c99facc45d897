#pragma once

#include <exception>

namespace Lumivast::EntityModel::SQLite::detail {

//! The failure a repository write reports for a failure of the database: a SQLite constraint
//! failure (result 19) becomes UniqueConstraintViolationException, a full disk (13)
//! DiskFullException, each with the SQLite error as inner exception; the connection's own
//! translations of those two are unwrapped to the same. Every other failure is answered unchanged.
[[nodiscard]] std::exception_ptr ProcessWriteFailure(const std::exception_ptr& failure);

} // namespace Lumivast::EntityModel::SQLite::detail
