#pragma once

#include "Lumivast.Common/ObjectModel/NotifyCollectionChangedAction.h"

#include <QList>

#include <utility>

namespace Lumivast::Common::ObjectModel {

//! One change of an observable list: the action, the items it added or removed and where.
//! A starting index of -1 means none is known (a range added or removed as a whole).
template <typename T>
struct NotifyCollectionChangedEventArgs
{
    NotifyCollectionChangedAction Action = NotifyCollectionChangedAction::Reset;
    QList<T> NewItems;
    QList<T> OldItems;
    int NewStartingIndex = -1;
    int OldStartingIndex = -1;

    [[nodiscard]] static NotifyCollectionChangedEventArgs Reset()
    {
        return {};
    }
    [[nodiscard]] static NotifyCollectionChangedEventArgs Added(QList<T> items, int index = -1)
    {
        return {NotifyCollectionChangedAction::Add, std::move(items), {}, index, -1};
    }
    [[nodiscard]] static NotifyCollectionChangedEventArgs Removed(QList<T> items, int index = -1)
    {
        return {NotifyCollectionChangedAction::Remove, {}, std::move(items), -1, index};
    }
    [[nodiscard]] static NotifyCollectionChangedEventArgs Replaced(T newItem, T oldItem, int index)
    {
        return {NotifyCollectionChangedAction::Replace, {std::move(newItem)}, {std::move(oldItem)},
                index, index};
    }
    [[nodiscard]] static NotifyCollectionChangedEventArgs Moved(T item, int newIndex, int oldIndex)
    {
        return {NotifyCollectionChangedAction::Move, {item}, {item}, newIndex, oldIndex};
    }
};

} // namespace Lumivast::Common::ObjectModel
