#pragma once

#include "Ostrel_ServiceApp.Core/Sync/Presentation/MessageViewModel.h"

#include <QAbstractListModel>

#include <vector>

namespace Ostrel_ServiceApp::Core::Sync::Presentation {

//! The observable list of message lines a list view draws: roles "message", "innerMessage" and
//! "isError". Changed on the UI thread only.
class MessageListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ Count NOTIFY countChanged)

public:
    enum Role
    {
        MessageRole = Qt::UserRole + 1,
        InnerMessageRole,
        IsErrorRole,
    };

    explicit MessageListModel(QObject* parent = nullptr);

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(_items.size()); }
    [[nodiscard]] const std::vector<MessageViewModel>& Items() const noexcept { return _items; }

    void Clear();
    void Append(MessageViewModel item);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<MessageViewModel> _items;
};

} // namespace Ostrel_ServiceApp::Core::Sync::Presentation
