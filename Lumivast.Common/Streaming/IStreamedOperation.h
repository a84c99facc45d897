#pragma once

#include <QCoro/QCoroTask>

namespace Lumivast::Common::Streaming {

//! A batching sink fed one item at a time and flushed once after the last item. The sink decides
//! itself when to write a batch; the producer only promises to call Flush at the end. One producer
//! at a time.
template <typename T>
class IStreamedOperation
{
public:
    virtual ~IStreamedOperation() = default;

    //! Hands one item to the sink; completes when the sink has taken it (and has written a batch,
    //! if this item completed one). The item is taken by value: the task may outlive the caller's
    //! copy.
    [[nodiscard]] virtual QCoro::Task<> Push(T item) = 0;
    //! Writes whatever is still buffered.
    [[nodiscard]] virtual QCoro::Task<> Flush() = 0;
};

} // namespace Lumivast::Common::Streaming
