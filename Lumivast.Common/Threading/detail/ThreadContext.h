#pragma once

#include <coroutine>
#include <memory>

namespace Lumivast::Common::Threading::detail {

class ThreadResumer;

//! Where coroutines suspended on one thread are resumed: by events posted to that thread. Shared
//! by every waiter of the thread, so it stays valid after the thread has ended.
using ThreadContext = std::shared_ptr<ThreadResumer>;

//! The one rule of every awaitable primitive: a suspended coroutine can be resumed on the calling
//! thread only when it is the application's thread, or a thread whose event loop runs now.
//! (A thread merely having an event dispatcher, like a pool worker, delivers nothing.)
[[nodiscard]] bool CurrentThreadRunsEvents();

//! The context of the calling thread, or null when nothing could resume a coroutine there (see
//! CurrentThreadRunsEvents).
[[nodiscard]] ThreadContext CurrentThreadContext();

//! As CurrentThreadContext, but InvalidOperationException when the calling thread cannot resume
//! a coroutine: for the co_await that is about to suspend.
[[nodiscard]] ThreadContext RequireThreadContext();

//! Resumes `handle` on the thread of `context` by posting to its event loop, so the coroutine
//! never continues inside the caller's stack (nor under any lock the caller holds). A resumption
//! still queued when that thread ends is run there as it ends; one posted after it ended runs at
//! once on the calling thread, so a lock handed over is never left held by a coroutine that
//! nothing resumes. Without a context the coroutine is resumed at once on the calling thread.
void ResumeOn(const ThreadContext& context, std::coroutine_handle<> handle);

} // namespace Lumivast::Common::Threading::detail
