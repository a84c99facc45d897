#pragma once

#include <QCoro/QCoroTask>

namespace Lumivast::Common::Sqlite::Utils::Batch::detail {

//! An already completed task, for a push that only buffers.
[[nodiscard]] inline QCoro::Task<> ReadyTask()
{
    co_return;
}

} // namespace Lumivast::Common::Sqlite::Utils::Batch::detail
