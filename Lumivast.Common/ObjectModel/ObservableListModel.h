#pragma once

#include "Lumivast.Common/ObjectModel/ObservableCollection.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

namespace Lumivast::Common::ObjectModel {

//! A list model for views over an observable list. It keeps its own copy of the rows and
//! mirrors each collection notification inside the model's begin/end calls, so views always see
//! a model that agrees with its signals: an indexed Add or Remove becomes inserted or removed
//! rows, Replace changed data, Move moved rows; a Reset, and an Add or Remove without an index
//! (a whole range), reset the model. Items are offered under Qt::DisplayRole, named "modelData".
//! Lives on the thread that delivers the collection's notifications (the event executor's).
template <typename T>
class ObservableListModel : public QAbstractListModel
{
    using Args = NotifyCollectionChangedEventArgs<T>;

public:
    explicit ObservableListModel(ObservableCollection<T>& collection, QObject* parent = nullptr)
        : QAbstractListModel(parent)
        , _collection(&collection)
        , _rows(collection.Items())
        , _subscription(collection.CollectionChanged.SubscribeScoped([this](const Args& e) { Apply(e); }))
    {
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(_rows.size());
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= _rows.size() || role != Qt::DisplayRole) {
            return {};
        }
        return QVariant::fromValue(_rows[index.row()]);
    }

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override
    {
        return {{Qt::DisplayRole, QByteArrayLiteral("modelData")}};
    }

private:
    void Apply(const Args& e)
    {
        const int rows = int(_rows.size());
        switch (e.Action) {
        case NotifyCollectionChangedAction::Add: {
            const int index = e.NewStartingIndex;
            const int count = int(e.NewItems.size());
            if (index < 0 || index > rows) {
                Reset();
            } else if (count > 0) {
                beginInsertRows(QModelIndex(), index, index + count - 1);
                for (int i = 0; i < count; ++i) {
                    _rows.insert(index + i, e.NewItems[i]);
                }
                endInsertRows();
            }
            break;
        }
        case NotifyCollectionChangedAction::Remove: {
            const int index = e.OldStartingIndex;
            const int count = int(e.OldItems.size());
            if (count == 0) {
                break;
            }
            if (index < 0 || index + count > rows) {
                Reset();
            } else {
                beginRemoveRows(QModelIndex(), index, index + count - 1);
                _rows.remove(index, count);
                endRemoveRows();
            }
            break;
        }
        case NotifyCollectionChangedAction::Replace: {
            const int index = e.NewStartingIndex;
            const int count = int(e.NewItems.size());
            if (index < 0 || index + count > rows) {
                Reset();
            } else if (count > 0) {
                for (int i = 0; i < count; ++i) {
                    _rows[index + i] = e.NewItems[i];
                }
                Q_EMIT dataChanged(this->index(index), this->index(index + count - 1));
            }
            break;
        }
        case NotifyCollectionChangedAction::Move: {
            const int from = e.OldStartingIndex;
            const int to = e.NewStartingIndex;
            if (from < 0 || to < 0 || from >= rows || to >= rows) {
                Reset();
            } else if (from != to) {
                // Qt names the row before which the moved row lands, counted before the move.
                beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
                _rows.move(from, to);
                endMoveRows();
            }
            break;
        }
        case NotifyCollectionChangedAction::Reset:
            Reset();
            break;
        }
    }

    void Reset()
    {
        beginResetModel();
        _rows = _collection->Items();
        endResetModel();
    }

    ObservableCollection<T>* _collection;
    QList<T> _rows;
    System::EventSubscription _subscription;
};

} // namespace Lumivast::Common::ObjectModel
