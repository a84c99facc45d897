/*
 * Maps many convenient call forms onto the three operations of IObjectLocker. Each form works out
 * an object type and a boxed id, from an instance, a type argument or a type_info, and passes them
 * on; forms with a time-out go through LockWithTimeout, the others straight to the locker. The
 * forms hold no state, and locks taken through different forms meet when type and id are equal.
 * The Lock forms here are plain functions, so a null instance or a bad integer time-out throws at
 * the call, while a bad TimeSpan surfaces when the task is awaited.
 */
#pragma once

#include "Lumivast.Common/ObjectModel/IIdentifiable.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/TimeSpan.h"
#include "Lumivast.ContentModel/BoxedObject.h"
#include "Lumivast.ContentModel/Locking/IObjectLocker.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <typeinfo>

namespace Lumivast::ContentModel::Locking {

namespace detail {

// Tells whether a type is a pointer that Instance must look through. By default it is not, and the
// value itself is the record; a std::unique_ptr falls here too.
template <typename T>
struct Holder : std::false_type
{
};
// Shared pointers count as holders, whatever they point to.
template <typename T>
struct Holder<std::shared_ptr<T>> : std::true_type
{
};
// Raw pointers are holders as well; nothing here takes ownership of the record.
template <typename T>
struct Holder<T*> : std::true_type
{
};

// Gives the record behind a value or a pointer. Both branches return a reference and copy nothing,
// so typeid on the result can see the run-time type, and the reference is valid for as long as the
// record is.
template <typename T>
decltype(auto) Instance(const T& instance)
{
    if constexpr (Holder<T>::value) {
        // Checked before the dereference, so a null pointer becomes an exception that names the
        // argument.
        if (!instance)
            throw Common::System::ArgumentNullException(QStringLiteral("instance"));
        return *instance;
    } else {
        return (instance);
    }
}

//! An identifiable record, or a shared or raw pointer to one.
template <typename T>
concept LockableInstance = Common::ObjectModel::Identifiable<std::remove_cvref_t<decltype(Instance(std::declval<const T&>()))>>;

} // namespace detail

//! Convenience forms of the object locks: by instance (its run-time type is the object type, its
//! Id the id; the instance may be held by a pointer), by id with the object type as the type
//! argument `TType`, with time-outs and with cancellation. A form without a token never
//! cancels. A time-out is a cancellation that comes after the given time (linked with the
//! caller's token when one is given): it ends a wait in line exactly as a cancellation does.
//! A time-out of 0 ends any wait at once; -1 millisecond (InfiniteDelay) never ends it; other
//! negative time-outs are an ArgumentOutOfRangeException. Time-outs are timed on the calling
//! thread's event loop.
class ObjectLockerExtensions
{
public:
    using Handle = IObjectLocker::Handle;

    ObjectLockerExtensions() = delete;

    template <detail::LockableInstance TInstance>
    [[nodiscard]] static bool IsLocked(IObjectLocker& locker, const TInstance& instance)
    {
        const auto& record = detail::Instance(instance);
        // For a polymorphic record typeid gives the run-time type: a Derived held as
        // std::shared_ptr<Base> is looked up under Derived. For a type without virtual functions
        // it is the declared type.
        return locker.IsLocked(typeid(record), Box(Common::ObjectModel::IdOf(record)));
    }
    // TType cannot be deduced and must be written out. It is used exactly as written, so asking
    // for a base type misses a lock taken through an instance of a derived one.
    template <typename TType, typename TId>
    [[nodiscard]] static bool IsLocked(IObjectLocker& locker, const TId& id)
    {
        // The id's own type is part of the comparison: a 5 boxed as a 32-bit integer does not
        // match a 5 boxed as a 64-bit one.
        return locker.IsLocked(typeid(TType), Box(id));
    }

    template <typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const std::type_info& objectType,
                                                  const TId& id)
    {
        // A default-constructed stop_token has no stop source behind it, so this wait cannot be
        // cancelled.
        return locker.Lock(objectType, Box(id), std::stop_token());
    }
    template <detail::LockableInstance TInstance>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TInstance& instance)
    {
        return Lock(locker, instance, std::stop_token());
    }
    template <detail::LockableInstance TInstance>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TInstance& instance,
                                                  std::stop_token cancellationToken)
    {
        const auto& record = detail::Instance(instance);
        // The type and id are read from the record before the locker's Lock is entered, so a null
        // pointer fails without joining a queue.
        return locker.Lock(typeid(record), Box(Common::ObjectModel::IdOf(record)), std::move(cancellationToken));
    }
    template <typename TType, typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TId& id)
    {
        return locker.Lock(typeid(TType), Box(id), std::stop_token());
    }
    template <typename TType, typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TId& id,
                                                  std::stop_token cancellationToken)
    {
        // The caller's token goes to the locker directly, with no linked source or timer in
        // between.
        return locker.Lock(typeid(TType), Box(id), std::move(cancellationToken));
    }

    template <detail::LockableInstance TInstance>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TInstance& instance,
                                                  std::int32_t millisecondsTimeout)
    {
        // A plain integer means milliseconds, so 500 is half a second. It is converted before the
        // instance is looked at: with a null instance and -2 the range error comes first.
        return Lock(locker, instance, FromMilliseconds(millisecondsTimeout, "millisecondsTimeout"), {});
    }
    template <detail::LockableInstance TInstance>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TInstance& instance,
                                                  Common::System::TimeSpan timeout)
    {
        // The empty token leaves the time-out as the one thing that can end the wait early.
        return Lock(locker, instance, timeout, std::stop_token());
    }
    template <detail::LockableInstance TInstance>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TInstance& instance,
                                                  Common::System::TimeSpan timeout,
                                                  std::stop_token cancellationToken)
    {
        const auto& record = detail::Instance(instance);
        // Whichever comes first, the time-out or the caller's cancellation, ends the wait, and the
        // locker sees the same kind of stop for both.
        return LockWithTimeout(locker, typeid(record), Box(Common::ObjectModel::IdOf(record)), timeout,
                               std::move(cancellationToken));
    }

    template <typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const std::type_info& objectType,
                                                  const TId& id, std::int32_t millisecondsTimeout)
    {
        // For a type known at run time as a type_info; the integer is checked here, at the call,
        // and not when the task is awaited.
        return LockWithTimeout(locker, objectType, Box(id),
                               FromMilliseconds(millisecondsTimeout, "millisecondsTimeout"), {});
    }
    template <typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const std::type_info& objectType,
                                                  const TId& id, Common::System::TimeSpan timeout)
    {
        return LockWithTimeout(locker, objectType, Box(id), timeout, {});
    }
    template <typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const std::type_info& objectType,
                                                  const TId& id, Common::System::TimeSpan timeout,
                                                  std::stop_token cancellationToken)
    {
        // The range of a TimeSpan is checked inside the coroutine, so its error arrives through
        // the returned task.
        return LockWithTimeout(locker, objectType, Box(id), timeout, std::move(cancellationToken));
    }

    template <typename TType, typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TId& id,
                                                  std::int32_t millisecondsTimeout)
    {
        // With 250 the wait is cancelled after a quarter of a second, with 0 at once, and with -1
        // it has no limit.
        return LockWithTimeout(locker, typeid(TType), Box(id),
                               FromMilliseconds(millisecondsTimeout, "millisecondsTimeout"), {});
    }
    template <typename TType, typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TId& id,
                                                  Common::System::TimeSpan timeout)
    {
        return LockWithTimeout(locker, typeid(TType), Box(id), timeout, {});
    }
    template <typename TType, typename TId>
    [[nodiscard]] static QCoro::Task<Handle> Lock(IObjectLocker& locker, const TId& id,
                                                  Common::System::TimeSpan timeout,
                                                  std::stop_token cancellationToken)
    {
        // Unlike the instance forms, this needs no loaded record: the type argument and the id are
        // enough to name the lock.
        return LockWithTimeout(locker, typeid(TType), Box(id), timeout, std::move(cancellationToken));
    }

    template <detail::LockableInstance TInstance>
    [[nodiscard]] static Handle TryLock(IObjectLocker& locker, const TInstance& instance)
    {
        const auto& record = detail::Instance(instance);
        // Takes no token or time-out because the call does not wait; a null handle means that
        // somebody else holds the lock.
        return locker.TryLock(typeid(record), Box(Common::ObjectModel::IdOf(record)));
    }
    template <typename TType, typename TId>
    [[nodiscard]] static Handle TryLock(IObjectLocker& locker, const TId& id)
    {
        // Uses the static TType, so it competes with instance forms just for records whose
        // run-time type is exactly TType.
        return locker.TryLock(typeid(TType), Box(id));
    }

private:
    //! Waits for the lock until `timeout` has passed or `cancellationToken` is cancelled.
    //! ArgumentOutOfRangeException("timeout") for a negative time-out other than -1 ms.
    [[nodiscard]] static QCoro::Task<Handle> LockWithTimeout(IObjectLocker& locker,
                                                             const std::type_info& objectType, BoxedObject id,
                                                             Common::System::TimeSpan timeout,
                                                             std::stop_token cancellationToken);
    // Accepts -1 and above; -2 throws with `name` as the argument's name, so the error points at
    // the parameter of the public form.
    [[nodiscard]] static Common::System::TimeSpan FromMilliseconds(std::int32_t milliseconds, const char* name);
};

} // namespace Lumivast::ContentModel::Locking
