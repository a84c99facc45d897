#pragma once

#include <QCoro/QCoroTask>

namespace Lumivast::Common::Streaming {

//! A batching sink fed one key at a time and flushed once after the last key. One producer at a
//! time.
template <typename T>
class IKeyStreamedOperation
{
public:
    virtual ~IKeyStreamedOperation() = default;

    //! Hands one key to the sink; completes when the sink has taken it (and has written a batch,
    //! if this key completed one).
    [[nodiscard]] virtual QCoro::Task<> PushKey(T itemKey) = 0;
    //! Writes whatever is still buffered.
    [[nodiscard]] virtual QCoro::Task<> Flush() = 0;
};

} // namespace Lumivast::Common::Streaming
