#pragma once

#include <exception>
#include <optional>
#include <type_traits>

namespace Lumivast::Common::Sqlite::Database::detail {

//! The result or the failure of one job, handed from the executor back to the awaiting
//! coroutine (failures never travel through QFuture, which would wrap them).
template <typename T>
struct Outcome
{
    std::optional<T> Value;
    std::exception_ptr Error;
};

template <>
struct Outcome<void>
{
    std::exception_ptr Error;
};

} // namespace Lumivast::Common::Sqlite::Database::detail
