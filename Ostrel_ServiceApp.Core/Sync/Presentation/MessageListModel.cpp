/*
 * Keeps message lines in a vector and tells attached views about each change. Lines are appended
 * singly or cleared together, inside the begin and end calls Qt requires, and countChanged follows
 * once the vector has its new size.
 */
#include "Ostrel_ServiceApp.Core/Sync/Presentation/MessageListModel.h"

namespace Ostrel_ServiceApp::Core::Sync::Presentation {

MessageListModel::MessageListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void MessageListModel::Clear()
{
    if (_items.empty())
        return;
    beginResetModel();
    _items.clear();
    endResetModel();
    emit countChanged();
}

void MessageListModel::Append(MessageViewModel item)
{
    const int row = Count();
    // First and last row are the same for a single item: with three lines held, the new one is row
    // 3.
    beginInsertRows(QModelIndex(), row, row);
    _items.push_back(std::move(item));
    endInsertRows();
    emit countChanged();
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Count())
        return {};
    const MessageViewModel& item = _items[static_cast<std::size_t>(index.row())];
    switch (role) {
    // DisplayRole shares the message text, so a view that knows no custom roles still shows it.
    case Qt::DisplayRole:
    case MessageRole:
        return item.Message();
    case InnerMessageRole:
        return item.InnerMessage();
    case IsErrorRole:
        return item.IsError();
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    return {{MessageRole, "message"}, {InnerMessageRole, "innerMessage"}, {IsErrorRole, "isError"}};
}

} // namespace Ostrel_ServiceApp::Core::Sync::Presentation
