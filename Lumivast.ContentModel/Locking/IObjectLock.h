#pragma once

namespace Lumivast::ContentModel::Locking {

//! A held object lock. `Dispose` releases it, handing it to the next waiter; a lock that is
//! destroyed while still held releases itself the same way.
class IObjectLock
{
public:
    virtual ~IObjectLock() = default;

    virtual void Dispose() = 0;
};

} // namespace Lumivast::ContentModel::Locking
