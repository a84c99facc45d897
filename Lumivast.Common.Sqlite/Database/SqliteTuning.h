#pragma once

#include <chrono>
#include <cstddef>

namespace Lumivast::Common::Sqlite::Database::SqliteTuning {

//! Prepared statements kept per connection. The mapper's own statements (one insert, update,
//! delete and select per table) and the batched writers' full-batch statements repeat; 64 covers
//! the tables of a database with room for ad-hoc queries, which fall out first.
inline constexpr std::size_t StatementCacheCapacity = 64;

//! How long a statement waits for another connection's lock on the same file before it fails
//! with "busy". Two connections share each user database; without a wait the second would fail
//! at once on a momentary lock. Pragma tables may set their own value.
inline constexpr std::chrono::milliseconds DefaultBusyTimeout{100};

} // namespace Lumivast::Common::Sqlite::Database::SqliteTuning
