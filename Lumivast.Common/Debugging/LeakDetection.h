#pragma once

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Debugging/TrackableWeakReferenceList.h"
#include "Lumivast.Common/Debugging/detail/ObjectText.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QString>

#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Lumivast::Common::Debugging {

//! Records objects when they are created ("born") and forgets them when they are reported dead
//! or excluded; what is still alive can be listed or dumped to the log. Objects are tracked
//! through weak references, so tracking never keeps one alive; tracked objects must therefore be
//! shared-owned. Thread-safe: the record list is guarded by one monitor.
class LeakDetection
{
public:
    LeakDetection() = default;
    LeakDetection(const LeakDetection&) = delete;
    LeakDetection& operator=(const LeakDetection&) = delete;

    //! The one shared detector, created on first use.
    [[nodiscard]] static LeakDetection& GlobalDetector();

    //! Logs "<text> born" at Trace and starts tracking `obj`.
    //! Throws ArgumentNullException("obj") for null.
    template <typename U>
    void Born(const std::shared_ptr<U>& obj,
              const std::source_location& location = std::source_location::current())
    {
        Logger::Trace(ObjectText(RequireObject(obj)) + QStringLiteral(" born"), location);
        std::lock_guard monitor(_monitor);
        _trackedInstances.Add(obj);
    }

    //! Logs "<text> died" and forgets the first record of `obj` itself; an object that was never
    //! born only logs. Throws ArgumentNullException("obj") for null.
    template <typename U>
    void Died(const std::shared_ptr<U>& obj,
              const std::source_location& location = std::source_location::current())
    {
        Logger::Trace(ObjectText(RequireObject(obj)) + QStringLiteral(" died"), location);
        Forget(obj);
    }

    //! Logs "<text> excluded from leak detection" and forgets the first record of `obj` itself.
    //! Throws ArgumentNullException("obj") for null.
    template <typename U>
    void Exclude(const std::shared_ptr<U>& obj,
                 const std::source_location& location = std::source_location::current())
    {
        Logger::Trace(ObjectText(RequireObject(obj)) + QStringLiteral(" excluded from leak detection"),
                      location);
        Forget(obj);
    }

    //! Logs the report of the records at Debug, dropping those of collected objects.
    void Dump();
    //! The tracked objects that are still alive, in the order they were born.
    [[nodiscard]] std::vector<std::shared_ptr<void>> GetLivingInstances();

    //! Without a collecting memory manager there is nothing to collect: an object is gone as
    //! soon as its last owner releases it. Logs the two lines that frame a collection.
    static void ForceGC();

    //! An object's text in the log lines: its type name (without namespace), a blank and an
    //! address-derived number as 8 upper-case hexadecimal digits ("Mould 000000FF").
    template <typename U>
    [[nodiscard]] static QString ObjectText(const U& obj)
    {
        return ObjectText(System::ShortTypeName(detail::DynamicType(obj)),
                          detail::AddressHashCode(detail::ObjectAddress(obj)));
    }
    [[nodiscard]] static QString ObjectText(const QString& typeName, std::uint32_t hashCode);

private:
    template <typename U>
    static const U& RequireObject(const std::shared_ptr<U>& obj)
    {
        if (!obj)
            throw System::ArgumentNullException(QStringLiteral("obj"));
        return *obj;
    }

    // Removes the first record whose living object is `obj` (shares its ownership); records of
    // collected objects met on the way stay.
    void Forget(const std::shared_ptr<const void>& obj);

    std::mutex _monitor;
    TrackableWeakReferenceList<void> _trackedInstances;
};

} // namespace Lumivast::Common::Debugging
