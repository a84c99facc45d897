#pragma once

#include <chrono>
#include <cstddef>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::SyncTuning {

//! Pages that may wait between a download's page fetcher and its writer. Two keep the fetcher
//! busy while one page is written, and bound what a download holds to three pages.
inline constexpr std::size_t DownloadBufferSize = 2;

//! Rows the download's upsert writes in one transaction (several statements of up to 999
//! parameters each). One commit per page of the server (1,000 rows) instead of one per
//! statement: with random GUID keys every commit rewrites the index pages it touched, so
//! committing per statement writes the same pages to the log dozens of times.
inline constexpr int UpsertRowsPerTransaction = 1000;

//! Free pages that the end of a run gives back per step of incremental vacuuming. One step is one
//! short write (1 MiB of 4 KiB pages moved: some 15 ms, up to 250 ms with a cold cache on a user
//! database of 180 MB), far within the one-second busy wait of the application's connection, so
//! a save that meets a step waits and succeeds. A full VACUUM of that database held the write
//! lock for 1.4 s, and the saves made meanwhile failed.
inline constexpr int VacuumPagesPerStep = 256;

//! The pause between two steps. SQLite's busy handler sleeps at most 100 ms between its tries,
//! so a save that waits for the lock gets it during the pause, before the next step.
inline constexpr std::chrono::milliseconds VacuumStepPause{120};

//! Steps of one run at most (20 MiB given back, under 3 s); what is left waits for the next run,
//! so the end of a run stays short.
inline constexpr int VacuumStepsPerRun = 20;

//! Pages a paged download (changes or snapshot) reads at most before it fails. At the server's
//! 1,000 rows a page that is 100 million rows, far beyond any table a device keeps, so only a
//! server that never stops handing out next links reaches it; it bounds the run's time and the
//! list of addresses kept to detect a link back to an earlier page.
inline constexpr std::size_t MaxPagesPerDownload = 100000;

//! Identities a snapshot reserves room for before its rows arrive. The first page's "total" is
//! the server's claim (up to 2^31); reserving it would let the server choose the allocation. At
//! 24 bytes an identity this is about 2.4 MB; a larger snapshot grows its list as its pages come.
inline constexpr std::size_t MaxReservedSnapshotIdentities = 100000;

//! How long after a local deletion a create of the row sent before may still land on the server.
//! A server ends a request within minutes, and the client gives up on it after one; until a day
//! has passed, a 404 for the row may be the answer to a create still on its way, so only then
//! does the repair ask the server about a deletion it has not settled (and a 404 settles it).
inline constexpr std::chrono::hours UnsettledDeletionLifetime{24};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::SyncTuning
