#pragma once

#include "Lumivast.Common/ObjectModel/NotifyCollectionChangedEventArgs.h"
#include "Lumivast.Common/ObjectModel/PropertyChangedEventArgs.h"
#include "Lumivast.Common/System/Event.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QList>

#include <utility>

namespace Lumivast::Common::ObjectModel {

//! An ordered list that tells after each single change what changed: CollectionChanged with
//! the action, the items and the index, and PropertyChanged for "Count" and "Item[]". The
//! single changes go through the overridable InsertItem, RemoveItem, SetItem, ClearItems and
//! MoveItem, the notifications through OnCollectionChanged and OnPropertyChanged. While a
//! CollectionChanged handler runs, a change of the list fails when more than one handler is
//! subscribed (the others would see a list that no longer matches the notification). Not
//! thread-safe: keep it on one thread.
template <typename T>
class ObservableCollection
{
public:
    using value_type = T;
    using const_iterator = typename QList<T>::const_iterator;

    ObservableCollection() = default;
    explicit ObservableCollection(QList<T> items) : _items(std::move(items)) {}
    virtual ~ObservableCollection() = default;
    ObservableCollection(const ObservableCollection&) = delete;
    ObservableCollection& operator=(const ObservableCollection&) = delete;

    System::Event<const NotifyCollectionChangedEventArgs<T>&> CollectionChanged;
    System::Event<const PropertyChangedEventArgs&> PropertyChanged;

    [[nodiscard]] int Count() const noexcept { return int(_items.size()); }
    [[nodiscard]] const QList<T>& Items() const noexcept { return _items; }
    //! Throws ArgumentOutOfRangeException("index").
    [[nodiscard]] const T& operator[](int index) const
    {
        CheckIndex(index);
        return _items[index];
    }
    [[nodiscard]] const_iterator begin() const noexcept { return _items.cbegin(); }
    [[nodiscard]] const_iterator end() const noexcept { return _items.cend(); }
    [[nodiscard]] int IndexOf(const T& item) const { return int(_items.indexOf(item)); }
    [[nodiscard]] bool Contains(const T& item) const { return _items.contains(item); }

    void Add(const T& item) { InsertItem(Count(), item); }
    //! Throws ArgumentOutOfRangeException("index") unless 0 <= index <= Count.
    void Insert(int index, const T& item)
    {
        if (index < 0 || index > Count()) {
            throw System::ArgumentOutOfRangeException(QStringLiteral("index"));
        }
        InsertItem(index, item);
    }
    //! Removes the first occurrence; false when there is none.
    bool Remove(const T& item)
    {
        const int index = IndexOf(item);
        if (index < 0) {
            return false;
        }
        RemoveItem(index);
        return true;
    }
    void RemoveAt(int index)
    {
        CheckIndex(index);
        RemoveItem(index);
    }
    //! Replaces the item at `index` (the indexer's set).
    void Set(int index, const T& item)
    {
        CheckIndex(index);
        SetItem(index, item);
    }
    void Clear() { ClearItems(); }
    void Move(int oldIndex, int newIndex)
    {
        CheckIndex(oldIndex);
        CheckIndex(newIndex);
        MoveItem(oldIndex, newIndex);
    }

protected:
    virtual void InsertItem(int index, const T& item)
    {
        CheckReentrancy();
        _items.insert(index, item);
        OnCountPropertyChanged();
        OnIndexerPropertyChanged();
        OnCollectionChanged(NotifyCollectionChangedEventArgs<T>::Added({item}, index));
    }
    virtual void RemoveItem(int index)
    {
        CheckReentrancy();
        T removed = _items.takeAt(index);
        OnCountPropertyChanged();
        OnIndexerPropertyChanged();
        OnCollectionChanged(NotifyCollectionChangedEventArgs<T>::Removed({std::move(removed)}, index));
    }
    virtual void SetItem(int index, const T& item)
    {
        CheckReentrancy();
        T original = std::exchange(_items[index], item);
        OnIndexerPropertyChanged();
        OnCollectionChanged(
            NotifyCollectionChangedEventArgs<T>::Replaced(item, std::move(original), index));
    }
    virtual void ClearItems()
    {
        CheckReentrancy();
        _items.clear();
        OnCountPropertyChanged();
        OnIndexerPropertyChanged();
        OnCollectionChanged(NotifyCollectionChangedEventArgs<T>::Reset());
    }
    virtual void MoveItem(int oldIndex, int newIndex)
    {
        CheckReentrancy();
        T item = _items[oldIndex];
        _items.move(oldIndex, newIndex);
        OnIndexerPropertyChanged();
        OnCollectionChanged(NotifyCollectionChangedEventArgs<T>::Moved(std::move(item), newIndex, oldIndex));
    }

    //! Raises CollectionChanged; changes from inside a handler are checked by CheckReentrancy.
    virtual void OnCollectionChanged(const NotifyCollectionChangedEventArgs<T>& e)
    {
        if (!CollectionChanged.HasSubscribers()) {
            return;
        }
        ++_blockReentrancyCount;
        struct Unblock
        {
            int& count;
            ~Unblock() { --count; }
        } unblock{_blockReentrancyCount};
        CollectionChanged.Raise(e);
    }
    virtual void OnPropertyChanged(const PropertyChangedEventArgs& e) { PropertyChanged.Raise(e); }

    //! Throws InvalidOperationException for a change made inside a CollectionChanged handler
    //! while more than one handler is subscribed.
    void CheckReentrancy() const
    {
        if (_blockReentrancyCount > 0 && CollectionChanged.SubscriberCount() > 1) {
            throw System::InvalidOperationException(
                QStringLiteral("Cannot change ObservableCollection during a CollectionChanged event."));
        }
    }

private:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count()) {
            throw System::ArgumentOutOfRangeException(QStringLiteral("index"));
        }
    }
    void OnCountPropertyChanged() { OnPropertyChanged(PropertyChangedEventArgs{QStringLiteral("Count")}); }
    void OnIndexerPropertyChanged()
    {
        OnPropertyChanged(PropertyChangedEventArgs{QStringLiteral("Item[]")});
    }

    QList<T> _items;
    int _blockReentrancyCount = 0;
};

} // namespace Lumivast::Common::ObjectModel
