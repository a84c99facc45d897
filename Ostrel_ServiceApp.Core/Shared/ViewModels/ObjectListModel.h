#pragma once

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModelBase.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <QList>

#include <memory>
#include <utility>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! An observable list of view models of type T (a QObject), held by `std::shared_ptr`: every
//! change reaches views as the matching row insertions, removals or a reset, and `count` follows.
//! Used on the GUI thread only, like the view models it holds.
template <typename T>
class ObjectListModel final : public ObjectListModelBase
{
public:
    using Item = std::shared_ptr<T>;
    using const_iterator = typename QList<Item>::const_iterator;

    explicit ObjectListModel(QObject* parent = nullptr) : ObjectListModelBase(parent) {}

    [[nodiscard]] int Count() const noexcept { return int(_items.size()); }
    [[nodiscard]] bool IsEmpty() const noexcept { return _items.isEmpty(); }
    [[nodiscard]] const QList<Item>& Items() const noexcept { return _items; }
    //! ArgumentOutOfRangeException("index") outside the list.
    [[nodiscard]] const Item& operator[](int index) const
    {
        CheckIndex(index);
        return _items[index];
    }
    [[nodiscard]] const_iterator begin() const noexcept { return _items.cbegin(); }
    [[nodiscard]] const_iterator end() const noexcept { return _items.cend(); }
    [[nodiscard]] int IndexOf(const Item& item) const { return int(_items.indexOf(item)); }
    [[nodiscard]] bool Contains(const Item& item) const { return _items.contains(item); }
    //! The held item that is `object` (by identity), or none: how a choice made in QML, which
    //! hands back a bare object, finds its shared item again.
    [[nodiscard]] Item ItemFor(const QObject* object) const
    {
        if (object) {
            for (const Item& item : _items) {
                if (item.get() == object)
                    return item;
            }
        }
        return {};
    }

    void Add(Item item) { Insert(Count(), std::move(item)); }

    //! ArgumentOutOfRangeException("index") unless 0 <= index <= Count.
    void Insert(int index, Item item)
    {
        if (index < 0 || index > Count())
            throw Lumivast::Common::System::ArgumentOutOfRangeException(QStringLiteral("index"));
        beginInsertRows(QModelIndex(), index, index);
        _items.insert(index, std::move(item));
        endInsertRows();
        Q_EMIT countChanged();
    }

    //! Appends all items as one change.
    void AddRange(const QList<Item>& items)
    {
        if (items.isEmpty())
            return;
        beginInsertRows(QModelIndex(), Count(), Count() + int(items.size()) - 1);
        _items.append(items);
        endInsertRows();
        Q_EMIT countChanged();
    }

    void RemoveAt(int index)
    {
        CheckIndex(index);
        beginRemoveRows(QModelIndex(), index, index);
        // The item leaves the list only after the view has let go of its row.
        const Item removed = _items.takeAt(index);
        endRemoveRows();
        Q_EMIT countChanged();
    }

    //! Removes the first occurrence; false when there is none.
    bool Remove(const Item& item)
    {
        const int index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }

    void Clear() { Reset({}); }

    //! Replaces every item in one reset.
    void Reset(QList<Item> items)
    {
        const bool countChanges = items.size() != _items.size();
        beginResetModel();
        QList<Item> old = std::exchange(_items, std::move(items));
        endResetModel();
        old.clear();
        if (countChanges)
            Q_EMIT countChanged();
    }

protected:
    [[nodiscard]] int Size() const override { return Count(); }
    [[nodiscard]] QObject* ObjectAt(int index) const override { return _items[index].get(); }

private:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw Lumivast::Common::System::ArgumentOutOfRangeException(QStringLiteral("index"));
    }

    QList<Item> _items;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
