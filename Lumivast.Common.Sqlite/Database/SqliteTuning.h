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

//! How long a statement that waits for a lock sleeps at most before it tries again. The
//! connections of this process wake it when they let go of a lock; this bounds how late it sees a
//! lock of another process go.
inline constexpr std::chrono::milliseconds LockRetryInterval{5};

//! Bytes of a statement journal kept in memory before it goes to a temporary file; -1 keeps it
//! in memory always. A multi-row statement inside a transaction journals every page it touches so
//! it can be undone alone; with SQLite's 64 KiB default a batch of inserts into a table with a
//! GUID key spilled to disk, and batched writes ran at half the speed of single-row writes. One
//! statement's pages stay small (a batch is at most a few hundred rows). Process-wide: set before
//! SQLite's first use.
inline constexpr int StatementJournalSpill = -1;

} // namespace Lumivast::Common::Sqlite::Database::SqliteTuning
