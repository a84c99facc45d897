#pragma once

#include "Lumivast.Common/Debugging/TrackableWeakReference.h"
#include "Lumivast.Common/Disposables/IDisposable.h"
#include "Lumivast.Common/ObjectModel/IIdentifiable.h"

#include <QString>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Lumivast::Common::Disposables {

//! A collection of disposables that does not keep them alive and disposes the living ones in one
//! step. Its items are shared-owned objects held weakly; a bag is identified by an integer `Id`.
class IDisposableBag : public IDisposable, public ObjectModel::IIdentifiable<std::int32_t>
{
public:
    using IDisposable::Dispose;

    // The collection.
    //! The number of living objects.
    [[nodiscard]] virtual std::size_t Count() = 0;
    [[nodiscard]] virtual bool IsReadOnly() const noexcept = 0;
    virtual void Add(std::shared_ptr<IDisposable> item) = 0;
    //! `Add` for an object of a type derived from IDisposable; the bag's report then shows the
    //! object's own text (its `ToString()`), which the IDisposable form cannot see.
    template <typename T>
        requires(std::derived_from<T, IDisposable> && !std::same_as<T, IDisposable>)
    void Add(const std::shared_ptr<T>& item)
    {
        if (item)
            AddRecord(Debugging::TrackableWeakReference<IDisposable>(item));
    }
    virtual void Clear() = 0;
    [[nodiscard]] virtual bool Contains(const std::shared_ptr<IDisposable>& item) = 0;
    //! Copies the living objects into `array` from `arrayIndex` on.
    virtual void CopyTo(std::span<std::shared_ptr<IDisposable>> array, std::size_t arrayIndex) = 0;
    virtual bool Remove(const std::shared_ptr<IDisposable>& item) = 0;

    //! A snapshot of the living objects, in the order they were added; enumerating the bag is
    //! enumerating this snapshot.
    [[nodiscard]] virtual std::vector<std::shared_ptr<IDisposable>> LivingInstances() = 0;
    //! Disposes one object, then removes it from the bag.
    virtual void Dispose(const std::shared_ptr<IDisposable>& disposable) = 0;
    //! The typed form of disposing one object.
    template <typename T>
        requires std::derived_from<T, IDisposable>
    void Dispose(const std::shared_ptr<T>& disposable)
    {
        Dispose(std::static_pointer_cast<IDisposable>(disposable));
    }
    //! Disposes one object as `Dispose` does, then sets the caller's variable to null.
    template <typename T>
        requires std::derived_from<T, IDisposable>
    void DisposeRef(std::shared_ptr<T>& disposable)
    {
        Dispose(std::static_pointer_cast<IDisposable>(disposable));
        disposable.reset();
    }

    //! The bag's report text.
    [[nodiscard]] virtual QString ToString() = 0;

protected:
    //! `Add` of an object already wrapped in its record (never null).
    virtual void AddRecord(Debugging::TrackableWeakReference<IDisposable> record) = 0;
};

} // namespace Lumivast::Common::Disposables
