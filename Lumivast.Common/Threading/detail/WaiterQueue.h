#pragma once

#include "Lumivast.Common/Threading/detail/ThreadContext.h"

#include <coroutine>

class QObject;

namespace Lumivast::Common::Threading::detail {

//! One suspended coroutine waiting in a primitive's queue. The node lives in the awaiter, that is
//! in the waiting coroutine's frame, so queueing allocates nothing. All fields are guarded by the
//! owning primitive's mutex while the node is linked.
struct WaiterNode
{
    WaiterNode* previous = nullptr;
    WaiterNode* next = nullptr;
    bool linked = false;
    std::coroutine_handle<> handle;
    ThreadContext context;

    //! Prepares the node for suspension on the calling thread; InvalidOperationException when
    //! nothing could resume it there.
    void Prepare(std::coroutine_handle<> awaiting)
    {
        context = RequireThreadContext();
        handle = awaiting;
    }
    //! Resumes the waiting coroutine on its own thread; call without holding any lock.
    void Resume() const { ResumeOn(context, handle); }
};

//! An intrusive FIFO of waiter nodes with removal from the middle (a cancelled waiter leaves its
//! place). Not thread-safe: the owner guards it with its mutex.
template <typename Node>
class WaiterQueue
{
public:
    WaiterQueue() = default;
    WaiterQueue(const WaiterQueue&) = delete;
    WaiterQueue& operator=(const WaiterQueue&) = delete;

    [[nodiscard]] bool Empty() const noexcept { return _head == nullptr; }

    void PushBack(Node& node) noexcept
    {
        node.previous = _tail;
        node.next = nullptr;
        node.linked = true;
        if (_tail != nullptr)
            _tail->next = &node;
        else
            _head = &node;
        _tail = &node;
    }

    //! The oldest waiter, unlinked; null when the queue is empty.
    [[nodiscard]] Node* PopFront() noexcept
    {
        if (_head == nullptr)
            return nullptr;
        Node* node = static_cast<Node*>(_head);
        Remove(*node);
        return node;
    }

    //! Unlinks `node` if it is still queued; answers whether it was.
    bool Remove(Node& node) noexcept
    {
        if (!node.linked)
            return false;
        if (node.previous != nullptr)
            node.previous->next = node.next;
        else
            _head = node.next;
        if (node.next != nullptr)
            node.next->previous = node.previous;
        else
            _tail = node.previous;
        node.previous = node.next = nullptr;
        node.linked = false;
        return true;
    }

private:
    WaiterNode* _head = nullptr;
    WaiterNode* _tail = nullptr;
};

} // namespace Lumivast::Common::Threading::detail
