/*
 * Serves a flat list of objects to views through two virtual hooks, Size and ObjectAt, which the
 * derived list supplies. Both data and at check the range first, since ObjectAt need not.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModelBase.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

ObjectListModelBase::ObjectListModelBase(QObject* parent) : QAbstractListModel(parent)
{
    KeepCppOwnership(this);
}

int ObjectListModelBase::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this list, and rows of a flat list have no children.
    return parent.isValid() ? 0 : Size();
}

QVariant ObjectListModelBase::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Size())
        return {};
    if (role != ModelDataRole && role != Qt::DisplayRole)
        return {};
    return QVariant::fromValue(ObjectAt(index.row()));
}

QHash<int, QByteArray> ObjectListModelBase::roleNames() const
{
    return {{ModelDataRole, QByteArrayLiteral("modelData")}};
}

QObject* ObjectListModelBase::at(int index) const
{
    return index >= 0 && index < Size() ? ObjectAt(index) : nullptr;
}

int ObjectListModelBase::indexOf(QObject* item) const
{
    if (!item)
        return -1;
    // Linear search by pointer; an object listed twice gives its first position.
    for (int i = 0; i < Size(); ++i) {
        if (ObjectAt(i) == item)
            return i;
    }
    return -1;
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
