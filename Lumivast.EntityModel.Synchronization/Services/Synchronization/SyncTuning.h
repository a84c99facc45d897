#pragma once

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

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization::SyncTuning
