#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exception.h"

#include <QPointer>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>

namespace Lumivast::Common {

namespace detail {

// What counts as null for each kind of reference; a value that cannot be null never is.
template <typename T>
[[nodiscard]] constexpr bool IsNull(const T&) noexcept
{
    return false;
}
template <typename T>
[[nodiscard]] constexpr bool IsNull(T* const& pointer) noexcept
{
    return pointer == nullptr;
}
[[nodiscard]] constexpr bool IsNull(std::nullptr_t) noexcept { return true; }
template <typename T>
[[nodiscard]] bool IsNull(const std::shared_ptr<T>& pointer) noexcept
{
    return pointer == nullptr;
}
template <typename T, typename D>
[[nodiscard]] bool IsNull(const std::unique_ptr<T, D>& pointer) noexcept
{
    return pointer == nullptr;
}
template <typename R, typename... A>
[[nodiscard]] bool IsNull(const std::function<R(A...)>& function) noexcept
{
    return !function;
}
template <typename T>
[[nodiscard]] constexpr bool IsNull(const std::optional<T>& value) noexcept
{
    return !value.has_value();
}
template <typename T>
[[nodiscard]] bool IsNull(const QPointer<T>& pointer) noexcept
{
    return pointer.isNull();
}
//! A null QString (QString()) is null; an empty one is not.
[[nodiscard]] inline bool IsNull(const QString& text) noexcept { return text.isNull(); }

} // namespace detail

//! One-line argument checks at the start of an operation, before any state changes. They throw
//! to the caller and log nothing.
//!
//! Null means: a null pointer (raw, shared, unique, QPointer), an empty std::function, an empty
//! std::optional, a null QString (an empty QString is not null). Other values are never null.
class SimpleContracts
{
public:
    SimpleContracts() = delete;

    //! Returns `reference` itself (an lvalue by reference, an rvalue moved through), or throws
    //! ArgumentNullException whose parameter name is
    //! "Illegal null value in file {full path}#{member} line {line}" of the calling code.
    template <typename T>
    static T NotNull(T&& reference,
                     const std::source_location& location = std::source_location::current())
    {
        if (detail::IsNull(std::as_const(reference)))
            ThrowIllegalNull(location);
        return std::forward<T>(reference);
    }

    //! Throws `TException(reason)` when `requirement` is false; `reason` may be null.
    template <typename TException>
        requires std::constructible_from<TException, QString>
    static void Requires(bool requirement, const QString& reason = QString())
    {
        if (!requirement)
            throw TException(reason);
    }
    //! Throws System::Exception(reason) when `requirement` is false.
    static void Requires(bool requirement, const QString& reason = QString());

    //! Throws ArgumentNullException without a parameter name when `reference` is null.
    template <typename T>
    static void RequiresNotNull(const T& reference)
    {
        if (detail::IsNull(reference))
            throw System::ArgumentNullException();
    }
    //! Throws ArgumentNullException(name) when `reference` is null.
    template <typename T>
    static void RequiresNotNull(const T& reference, const QString& name)
    {
        if (detail::IsNull(reference))
            throw System::ArgumentNullException(name);
    }
    //! Throws ArgumentNullException(name, message) when `reference` is null.
    template <typename T>
    static void RequiresNotNull(const T& reference, const QString& name, const QString& message)
    {
        if (detail::IsNull(reference))
            throw System::ArgumentNullException(name, message);
    }

private:
    [[noreturn]] static void ThrowIllegalNull(const std::source_location& location);
};

} // namespace Lumivast::Common
