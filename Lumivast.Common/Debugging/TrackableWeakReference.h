#pragma once

#include "Lumivast.Common/Debugging/detail/ObjectText.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

namespace Lumivast::Common::Debugging {

namespace detail {

//! The creation stack trace of a new record: the current provider's text; when there is no
//! provider or it gives none, the disposable-bag manager's older trace function; else none.
[[nodiscard]] QString CreationStackTrace();

} // namespace detail

//! One tracked object: a weak reference that does not keep it alive, and the stack trace at the
//! moment it was recorded. Tracked objects are shared-owned (std::shared_ptr). The record keeps
//! how to name and describe the object, taken from the type it was recorded as, so a list of
//! records can report objects of any type. A value; not synchronised (its list's owner locks).
template <typename T>
class TrackableWeakReference
{
public:
    //! Throws ArgumentNullException("reference") for null.
    template <typename U>
        requires(!std::is_void_v<U> && std::convertible_to<U*, T*>)
    explicit TrackableWeakReference(const std::shared_ptr<U>& reference)
        : _reference(reference ? reference : RejectNull<U>())
        , _typeName(System::ShortTypeName(detail::DynamicType(*reference)))
        , _describe([weak = std::weak_ptr<U>(reference)]() -> QString {
            const auto living = weak.lock();
            return living ? detail::OwnText(*living) : QString();
        })
        , _stackTrace(detail::CreationStackTrace())
    {
    }

    //! The tracked object, weakly.
    [[nodiscard]] const std::weak_ptr<T>& Reference() const noexcept { return _reference; }
    //! The stack trace at creation; null when none was available.
    [[nodiscard]] const QString& StackTrace() const noexcept { return _stackTrace; }

    //! The tracked object while it lives, else null.
    [[nodiscard]] std::shared_ptr<T> Living() const noexcept { return _reference.lock(); }
    //! The object's type name without namespace.
    [[nodiscard]] const QString& TypeName() const noexcept { return _typeName; }
    //! The object's own text while it lives (its `ToString()`, else its full type name).
    [[nodiscard]] QString Text() const { return _describe(); }

private:
    template <typename U>
    [[noreturn]] static std::shared_ptr<U> RejectNull()
    {
        throw System::ArgumentNullException(QStringLiteral("reference"));
    }

    std::weak_ptr<T> _reference;
    QString _typeName;
    std::function<QString()> _describe;
    QString _stackTrace;
};

} // namespace Lumivast::Common::Debugging
