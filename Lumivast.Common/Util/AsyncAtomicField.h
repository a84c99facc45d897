#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/AsyncLock.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>

namespace Lumivast::Common::Util {

//! One value created on demand by an asynchronous creation function, by one caller at a time:
//! while one caller creates it, the others wait and then get that value. A failed creation
//! leaves the field empty, so the next caller creates again. `Peek` and `Clear` never wait.
//! Thread-safe; the field must outlive the calls to `GetOrCreate` on it.
template <typename T>
class AsyncAtomicField
{
public:
    using CreationFunction = std::function<QCoro::Task<std::shared_ptr<T>>()>;

    explicit AsyncAtomicField(CreationFunction creationFunction = {})
        : _creationFunction(std::move(creationFunction))
    {
    }
    AsyncAtomicField(const AsyncAtomicField&) = delete;
    AsyncAtomicField& operator=(const AsyncAtomicField&) = delete;

    //! The current value, or one created by `creationFunctionOverwrite` (when given) or else by
    //! the constructor's function. A held value is returned without calling any function.
    //! Fails with NullReferenceException when there is no function to call or the function gave
    //! null, with the function's own failure unchanged, and with OperationCanceledException when
    //! `token` stops while waiting for another caller's creation (no lock is left held then).
    [[nodiscard]] QCoro::Task<std::shared_ptr<T>>
    GetOrCreate(CreationFunction creationFunctionOverwrite = {}, std::stop_token token = {})
    {
        auto releaser = co_await _lock.LockAsync(std::move(token));
        if (auto current = _value.load())
            co_return current;
        const CreationFunction& create =
            creationFunctionOverwrite ? creationFunctionOverwrite : _creationFunction;
        if (!create)
            throw System::NullReferenceException(QStringLiteral(
                "AtomicField has no current value and no creation function to create one!"));
        auto creation = create();
        auto created = co_await creation;
        if (!created)
            throw System::NullReferenceException(QStringLiteral(
                "Eine Erstellungsfunktion hat den ungültigen Wert null zurückgegeben!"));
        _value.store(created);
        co_return created;
    }

    //! The current value or null, at once.
    [[nodiscard]] std::shared_ptr<T> Peek() const noexcept { return _value.load(); }

    //! Forgets the current value at once. A creation still running stores its value afterwards.
    void Clear() noexcept { _value.store(nullptr); }
    //! Forgets the current value at once, but only while it is still `expected`: a holder that
    //! clears its own value cannot clear a value stored after it. Answers whether it cleared.
    bool ClearIf(const std::shared_ptr<T>& expected) noexcept
    {
        std::shared_ptr<T> current = expected;
        return _value.compare_exchange_strong(current, nullptr);
    }

private:
    Threading::AsyncLock _lock;
    CreationFunction _creationFunction;
    std::atomic<std::shared_ptr<T>> _value;
};

} // namespace Lumivast::Common::Util
