#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <cstring>

namespace Lumivast::ContentModel::Threading::detail {

//! Whether `task` is bound to no coroutine at all (a default-constructed task), which is what a
//! runner hands back when it has no work to give. QCoro offers no accessor for that, so the
//! task's one member, its coroutine handle, is read directly; the assertion keeps that honest.
template <typename T>
[[nodiscard]] bool IsEmptyTask(const QCoro::Task<T>& task) noexcept
{
    static_assert(sizeof(QCoro::Task<T>) == sizeof(std::coroutine_handle<>),
                  "a QCoro task is expected to hold nothing but its coroutine handle");
    void* address = nullptr;
    std::memcpy(&address, static_cast<const void*>(&task), sizeof address);
    return address == nullptr;
}

} // namespace Lumivast::ContentModel::Threading::detail
