#pragma once

#include <coroutine>

class QObject;

namespace Lumivast::Common::Threading::detail {

//! A context object living in the calling thread, to which resumptions of coroutines suspended on
//! this thread are posted; null when the thread has no event dispatcher (nothing could deliver a
//! posted event there). Created on first use, destroyed when the thread ends.
[[nodiscard]] QObject* CurrentThreadContext();

//! Resumes `handle` on the thread of `context` by posting to that thread's event loop, so the
//! coroutine never continues inside the caller's stack (nor under any lock the caller holds).
//! Without a context the coroutine is resumed at once on the calling thread.
void ResumeOn(QObject* context, std::coroutine_handle<> handle);

} // namespace Lumivast::Common::Threading::detail
