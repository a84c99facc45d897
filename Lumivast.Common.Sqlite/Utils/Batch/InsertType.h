#pragma once

namespace Lumivast::Common::Sqlite::Utils::Batch {

//! The statement a batched insert writes.
enum class InsertType : int
{
    Insert = 0,
    InsertOrReplace = 1,
};

} // namespace Lumivast::Common::Sqlite::Utils::Batch
