#pragma once

#include "Lumivast.Common/ObjectModel/ObservableCollection.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ranges>
#include <utility>

namespace Lumivast::Common::Collection {

//! An observable list for bound lists that changes many items at once with one collection
//! notification per range operation: AddRange and InsertRange raise one Add (the items, no
//! index), RemoveRange one Remove (the items and the start), ReplaceWith, ReplaceRange and
//! RemoveItems one Reset. The single changes inside a range still raise their "Count" and
//! "Item[]" property notifications; only collection notifications are suppressed.
//!
//! Every range operation checks its arguments and copies its input on the caller's thread,
//! then runs its body through the event executor, which decides where and when (typically on
//! the user-interface thread); property notifications go through the executor too. The list is
//! not thread-safe: keep its changes on one thread or let the executor serialise them. With an
//! executor that defers actions, the owner keeps the collection alive until they have run.
//! Suppression scopes may be opened and closed from any thread.
template <typename T>
class BatchObservableCollection : public ObjectModel::ObservableCollection<T>
{
    using Base = ObjectModel::ObservableCollection<T>;
    using Args = ObjectModel::NotifyCollectionChangedEventArgs<T>;

public:
    //! Receives an action and runs it, where and when it chooses.
    using EventExecutor = std::function<void(std::function<void()>)>;

    //! Keeps collection notifications suppressed until it is disposed or destroyed. Disposing
    //! it more than once ends its scope once. Move-only.
    class SuppressEventsDisposable
    {
    public:
        explicit SuppressEventsDisposable(BatchObservableCollection& collection) noexcept
            : _collection(&collection)
        {
            _collection->_suppressEvents.fetch_add(1, std::memory_order_acq_rel);
        }
        SuppressEventsDisposable(const SuppressEventsDisposable&) = delete;
        SuppressEventsDisposable& operator=(const SuppressEventsDisposable&) = delete;
        SuppressEventsDisposable(SuppressEventsDisposable&& other) noexcept
            : _collection(std::exchange(other._collection, nullptr))
        {
        }
        SuppressEventsDisposable& operator=(SuppressEventsDisposable&& other) noexcept
        {
            if (this != &other) {
                Dispose();
                _collection = std::exchange(other._collection, nullptr);
            }
            return *this;
        }
        ~SuppressEventsDisposable() { Dispose(); }

        void Dispose() noexcept
        {
            if (auto* collection = std::exchange(_collection, nullptr)) {
                collection->_suppressEvents.fetch_sub(1, std::memory_order_acq_rel);
            }
        }

    private:
        BatchObservableCollection* _collection;
    };

    //! An empty executor runs every action at once on the calling thread.
    explicit BatchObservableCollection(EventExecutor eventExecutor = {})
        : _eventExecutor(eventExecutor ? std::move(eventExecutor) : RunAtOnce())
    {
    }
    explicit BatchObservableCollection(QList<T> items, EventExecutor eventExecutor = {})
        : Base(std::move(items)), _eventExecutor(eventExecutor ? std::move(eventExecutor) : RunAtOnce())
    {
    }
    template <std::ranges::input_range R>
        requires(!std::same_as<std::remove_cvref_t<R>, QList<T>>)
    explicit BatchObservableCollection(R&& items, EventExecutor eventExecutor = {})
        : BatchObservableCollection(ToList(std::forward<R>(items)), std::move(eventExecutor))
    {
    }

    [[nodiscard]] SuppressEventsDisposable SuppressEvents() noexcept
    {
        return SuppressEventsDisposable(*this);
    }
    [[nodiscard]] bool EventsAreSuppressed() const noexcept
    {
        return _suppressEvents.load(std::memory_order_acquire) > 0;
    }

    template <std::ranges::input_range R>
    void AddRange(R&& items)
    {
        SafeAccess([this, list = ToList(std::forward<R>(items))] {
            {
                auto scope = SuppressEvents();
                AddRangeInternal(list);
            }
            OnCollectionChanged(Args::Added(list));
        });
    }
    void AddRange(std::initializer_list<T> items) { AddRange(QList<T>(items)); }

    //! Inserts the items at `firstIndex`, `firstIndex` + 1, ...; an index outside 0..Count
    //! throws ArgumentOutOfRangeException("index") from the body.
    template <std::ranges::input_range R>
    void InsertRange(R&& items, int firstIndex)
    {
        SafeAccess([this, list = ToList(std::forward<R>(items)), firstIndex] {
            {
                auto scope = SuppressEvents();
                int index = firstIndex;
                for (const T& item : list) {
                    this->Insert(index++, item);
                }
            }
            OnCollectionChanged(Args::Added(list));
        });
    }
    void InsertRange(std::initializer_list<T> items, int firstIndex)
    {
        InsertRange(QList<T>(items), firstIndex);
    }

    //! Replaces the whole content.
    template <std::ranges::input_range R>
    void ReplaceWith(R&& items)
    {
        SafeAccess([this, list = ToList(std::forward<R>(items))] {
            {
                auto scope = SuppressEvents();
                this->Clear();
                AddRangeInternal(list);
            }
            OnCollectionChanged(Args::Reset());
        });
    }
    void ReplaceWith(std::initializer_list<T> items) { ReplaceWith(QList<T>(items)); }

    //! The `replaceSize` items from `firstIndex` on become `items`: surplus old items are removed
    //! from the end of the range, the others overwritten, further new items inserted after them.
    template <std::ranges::input_range R>
    void ReplaceRange(R&& items, int firstIndex, int replaceSize)
    {
        SafeAccess([this, list = ToList(std::forward<R>(items)), firstIndex, replaceSize] {
            {
                auto scope = SuppressEvents();
                const std::int64_t count = list.size();
                std::int64_t last = std::int64_t(firstIndex) + replaceSize - 1;
                while (last >= firstIndex + count) {
                    this->RemoveAt(int(last));
                    --last;
                }
                std::int64_t index = firstIndex;
                for (const T& item : list) {
                    if (index <= last) {
                        this->Set(int(index), item);
                    } else {
                        this->Insert(int(index), item);
                    }
                    ++index;
                }
            }
            OnCollectionChanged(Args::Reset());
        });
    }

    //! Turns the content into `items` with the fewest single changes: an item is overwritten
    //! only when it differs, further items appended, surplus ones removed from the end. Each
    //! change raises its own notification; unchanged items raise nothing.
    template <std::ranges::input_range R>
    void SwitchTo(R&& items)
    {
        SafeAccess([this, list = ToList(std::forward<R>(items))] {
            const int before = this->Count();
            int i = 0;
            for (const T& item : list) {
                if (i < before) {
                    if (!((*this)[i] == item)) {
                        this->Set(i, item);
                    }
                } else {
                    this->Add(item);
                }
                ++i;
            }
            for (int k = this->Count() - 1; k >= int(list.size()); --k) {
                this->RemoveAt(k);
            }
        });
    }
    void SwitchTo(std::initializer_list<T> items) { SwitchTo(QList<T>(items)); }

    //! Removes the first occurrence of each item; items not contained are skipped.
    template <std::ranges::input_range R>
    void RemoveItems(R&& items)
    {
        SafeAccess([this, list = ToList(std::forward<R>(items))] {
            {
                auto scope = SuppressEvents();
                for (const T& item : list) {
                    this->Remove(item);
                }
            }
            OnCollectionChanged(Args::Reset());
        });
    }
    void RemoveItems(std::initializer_list<T> items) { RemoveItems(QList<T>(items)); }

    //! Removes `count` items from `start` on and raises one Remove with them. A negative start
    //! throws ArgumentOutOfRangeException("start") at once; a range ending at or past Count
    //! throws ArgumentOutOfRangeException("count") from the body and changes nothing. A count of
    //! 0 or less removes nothing and still raises an empty Remove.
    void RemoveRange(int start, int count)
    {
        if (start < 0) {
            throw System::ArgumentOutOfRangeException(QStringLiteral("start"));
        }
        SafeAccess([this, start, count] {
            const std::int64_t end = std::int64_t(start) + count - 1;
            if (end >= this->Count()) {
                throw System::ArgumentOutOfRangeException(QStringLiteral("count"));
            }
            QList<T> removed;
            for (std::int64_t i = start; i <= end; ++i) {
                removed.append((*this)[int(i)]);
            }
            {
                auto scope = SuppressEvents();
                for (std::int64_t i = end; i >= start; --i) {
                    this->RemoveAt(int(i));
                }
            }
            OnCollectionChanged(Args::Removed(std::move(removed), start));
        });
    }

    //! Hands `action` to the event executor.
    void SafeAccess(std::function<void()> action) { _eventExecutor(std::move(action)); }

protected:
    //! Dropped while suppressed; otherwise raised at once (range bodies already run inside the
    //! executor).
    void OnCollectionChanged(const Args& e) override
    {
        if (EventsAreSuppressed()) {
            return;
        }
        Base::OnCollectionChanged(e);
    }
    //! Never suppressed; raised through the executor.
    void OnPropertyChanged(const ObjectModel::PropertyChangedEventArgs& e) override
    {
        SafeAccess([this, e] { Base::OnPropertyChanged(e); });
    }

    //! Appends each item with the single add operation.
    void AddRangeInternal(const QList<T>& itemsList)
    {
        for (const T& item : itemsList) {
            this->Add(item);
        }
    }

private:
    static EventExecutor RunAtOnce()
    {
        return [](std::function<void()> action) { action(); };
    }

    template <typename R>
    static QList<T> ToList(R&& items)
    {
        if constexpr (std::same_as<std::remove_cvref_t<R>, QList<T>>) {
            return QList<T>(std::forward<R>(items));
        } else {
            QList<T> list;
            if constexpr (std::ranges::sized_range<R>) {
                list.reserve(qsizetype(std::ranges::size(items)));
            }
            for (auto&& item : items) {
                list.append(T(std::forward<decltype(item)>(item)));
            }
            return list;
        }
    }

    EventExecutor _eventExecutor;
    std::atomic<std::int32_t> _suppressEvents{0};
};

} // namespace Lumivast::Common::Collection
