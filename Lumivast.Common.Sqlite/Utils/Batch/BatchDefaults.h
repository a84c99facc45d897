#pragma once

namespace Lumivast::Common::Sqlite::Utils::Batch::BatchDefaults {

//! Positional parameters per batched statement. 999 is the smallest limit any SQLite build
//! accepts (older builds stop there), so a statement sized to it runs on every build.
inline constexpr int MaxParameterCount = 999;

//! Keys per batched delete statement, for the same reason.
inline constexpr int DeleteBatchSize = 999;

} // namespace Lumivast::Common::Sqlite::Utils::Batch::BatchDefaults
