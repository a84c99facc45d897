#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! What QML sees of an observable list of view models: one role "modelData" holding the item as
//! a QObject, the number of items as `count`, and `at(i)` / `indexOf(item)` for scripts. The items
//! themselves are kept by the typed `ObjectListModel<T>`.
class ObjectListModelBase : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles
    {
        ModelDataRole = Qt::UserRole + 1,
    };

    explicit ObjectListModelBase(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = ModelDataRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return Size(); }
    //! The item at `index`, or null outside the list.
    Q_INVOKABLE [[nodiscard]] QObject* at(int index) const;
    //! The position of `item` (by identity), or -1.
    Q_INVOKABLE [[nodiscard]] int indexOf(QObject* item) const;

signals:
    void countChanged();

protected:
    [[nodiscard]] virtual int Size() const = 0;
    [[nodiscard]] virtual QObject* ObjectAt(int index) const = 0;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
