#pragma once

#include "Lumivast.Common/Debugging/TrackableWeakReferenceList.h"
#include "Lumivast.Common/Disposables/IDisposableBag.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Lumivast::Common::Disposables {

//! Collects disposables without keeping them alive and disposes the ones still alive in one
//! step. A registered bag is known (weakly) to DisposableBagsManager, which can report the
//! living bags. Bags are shared-owned, made by `Create`, so the manager can hold them weakly.
//!
//! Thread-safe: every operation on the contents holds the bag's re-entrant lock, taken with a
//! time-out of 10 seconds (LockTimeoutException "Timeout waiting for lock"); a disposal that
//! adds to or disposes from the same bag on the same thread enters at once. Failures of the
//! contents' `Dispose` are logged at Warning and never propagate. A bag that is destroyed
//! without having been disposed disposes its living contents then.
class DisposableBag final : public IDisposableBag
{
    struct Passkey
    {
    };

public:
    //! An empty bag, registered with the manager.
    [[nodiscard]] static std::shared_ptr<DisposableBag> Create();
    //! An empty bag, registered with the manager when `registerInstance` is true.
    [[nodiscard]] static std::shared_ptr<DisposableBag> Create(bool registerInstance);
    //! A registered bag holding `disposables` in order. A null among them is rejected with
    //! ArgumentNullException("reference") before the bag is made.
    [[nodiscard]] static std::shared_ptr<DisposableBag>
    Create(const std::vector<std::shared_ptr<IDisposable>>& disposables);

    DisposableBag(Passkey, bool registerInstance);
    DisposableBag(const DisposableBag&) = delete;
    DisposableBag& operator=(const DisposableBag&) = delete;
    ~DisposableBag() override;

    using IDisposableBag::Add;
    using IDisposableBag::Dispose;

    [[nodiscard]] std::size_t Count() override;
    [[nodiscard]] bool IsReadOnly() const noexcept override { return false; }
    //! Null is ignored; in a disposed bag the item is disposed at once.
    void Add(std::shared_ptr<IDisposable> item) override;
    //! Forgets every entry without disposing anything.
    void Clear() override;
    [[nodiscard]] bool Contains(const std::shared_ptr<IDisposable>& item) override;
    //! ArgumentOutOfRangeException("arrayIndex") past the end of `array`, ArgumentException
    //! when the living objects do not fit from there.
    void CopyTo(std::span<std::shared_ptr<IDisposable>> array, std::size_t arrayIndex) override;
    //! Removes the first entry whose living object is `item`; whether one was removed.
    bool Remove(const std::shared_ptr<IDisposable>& item) override;

    [[nodiscard]] std::int32_t Id() const noexcept override { return _id; }
    [[nodiscard]] std::vector<std::shared_ptr<IDisposable>> LivingInstances() override;

    //! Null does nothing. Disposes the object, then removes its entry (and entries of objects
    //! that are gone, met before it).
    void Dispose(const std::shared_ptr<IDisposable>& disposable) override;
    //! Disposes the bag and every living object in it, in order; a second call does nothing.
    void Dispose() override;

    //! "DisposableBag {Id}, not disposed yet" (or "already disposed") on a line, then the report
    //! of the entries, dropping those of collected objects.
    [[nodiscard]] QString ToString() override;

protected:
    void AddRecord(Debugging::TrackableWeakReference<IDisposable> record) override;

private:
    friend class DisposableBagsManager;

    // Removes the first entry whose living object is `item`, comparing addresses; for a bag
    // that is being destroyed, whose own entry can no longer be reached.
    bool RemoveByAddress(const IDisposable* item);
    // Disposes `disposable`, logging a failure at Warning.
    static void SafeDispose(const std::shared_ptr<IDisposable>& disposable) noexcept;

    static inline std::atomic<std::int32_t> _objectId{0};

    const std::int32_t _id;
    bool _disposed = false;
    bool _registered = false;
    Debugging::TrackableWeakReferenceList<IDisposable> _disposables;
    // The lock of `_disposables`.
    mutable std::recursive_timed_mutex _lock;
};

} // namespace Lumivast::Common::Disposables
