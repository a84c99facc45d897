#pragma once

#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Locking/IObjectLock.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stop_token>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Lumivast::ContentModel::Locking {

//! Asynchronous mutual exclusion per object, the object named by its type and its id (ids are
//! compared by value equality: the same id type and `==`). Waiters are served in the order they
//! came. Locks are held as std::shared_ptr; a null pointer is "no lock". The id forms taking
//! any id type box the id and forward to the object forms.
class IObjectLocker
{
public:
    using Handle = std::shared_ptr<IObjectLock>;

    virtual ~IObjectLocker() = default;

    //! Waits for the lock. A cancellation of `cancellationToken` while waiting ends the wait with
    //! a cancellation error and leaves the line.
    [[nodiscard]] virtual QCoro::Task<Handle> Lock(const std::type_info& objectType, BoxedObject id,
                                                   std::stop_token cancellationToken) = 0;
    //! The lock if the object is free, else null; never waits.
    [[nodiscard]] virtual Handle TryLock(const std::type_info& objectType, BoxedObject id) = 0;
    //! Whether the object is locked; the answer may be outdated by the time it is used.
    [[nodiscard]] virtual bool IsLocked(const std::type_info& objectType, const BoxedObject& id) = 0;

    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, BoxedObject>)
    [[nodiscard]] QCoro::Task<Handle> Lock(const std::type_info& objectType, const T& id,
                                           std::stop_token cancellationToken)
    {
        return Lock(objectType, Box(id), std::move(cancellationToken));
    }
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, BoxedObject>)
    [[nodiscard]] Handle TryLock(const std::type_info& objectType, const T& id)
    {
        return TryLock(objectType, Box(id));
    }
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, BoxedObject>)
    [[nodiscard]] bool IsLocked(const std::type_info& objectType, const T& id)
    {
        return IsLocked(objectType, Box(id));
    }
};

} // namespace Lumivast::ContentModel::Locking
