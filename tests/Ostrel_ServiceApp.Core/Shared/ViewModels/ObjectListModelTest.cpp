/*
 * Drives the observable list model from three sides: as a view listening to row signals, as C++
 * code changing and indexing it, and as a script reaching items through a JavaScript engine. Small
 * named objects stand for the rows, and reading them back through the model's own role gives the
 * order to compare. The expected signals and counts follow from the exact sequence of changes, so
 * a step added in between shifts the later expectations.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include "Lumivast.Common/System/Exceptions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QStringList>

using Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModel;
using Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase;

namespace {

std::shared_ptr<QObject> Named(const QString& name)
{
    auto object = std::make_shared<QObject>();
    object->setObjectName(name);
    return object;
}

// Reads through data() and the model role, as a delegate would, so a wrong role or row mapping
// shows up here too. Each row must hold a live object, since the pointer is dereferenced at once.
QStringList Names(const ObjectListModelBase& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row), ObjectListModelBase::ModelDataRole).value<QObject*>()->objectName();
    return names;
}

} // namespace

TEST(ObjectListModelTest, ViewsSeeEveryChangeAsRowsAndTheCountFollows)
{
    ObjectListModel<QObject> list;
    QStringList events;
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        events << QStringLiteral("insert %1-%2").arg(first).arg(last);
    });
    QObject::connect(&list, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        events << QStringLiteral("remove %1-%2").arg(first).arg(last);
    });
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { events << QStringLiteral("reset"); });
    int countChanges = 0;
    QObject::connect(&list, &ObjectListModelBase::countChanged, [&] { ++countChanges; });

    const auto a = Named(QStringLiteral("a"));
    const auto b = Named(QStringLiteral("b"));
    const auto c = Named(QStringLiteral("c"));
    list.Add(a);
    list.Insert(0, b);
    list.AddRange({c, a});
    EXPECT_EQ(Names(list), (QStringList{"b", "a", "c", "a"}));
    EXPECT_TRUE(list.Remove(a)); // the first occurrence
    list.RemoveAt(0);
    EXPECT_EQ(Names(list), (QStringList{"c", "a"}));
    list.Reset({a, b});
    list.Clear();

    // The rows go [a], [b, a], [b, a, c, a], [b, c, a], [c, a], [a, b], []. The range arrives as
    // one insert of rows 2 to 3, and Clear as a reset rather than as removals.
    EXPECT_EQ(events, (QStringList{"insert 0-0", "insert 0-0", "insert 2-3", "remove 1-1", "remove 0-0", "reset", "reset"}));
    // The reset to two items kept the count, so it did not notify.
    EXPECT_EQ(countChanges, 6);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.Remove(a));
}

TEST(ObjectListModelTest, ScriptsReachItemsByPositionAndIdentity)
{
    ObjectListModel<QObject> list;
    const auto a = Named(QStringLiteral("a"));
    const auto b = Named(QStringLiteral("b"));
    list.Reset({a, b});

    EXPECT_EQ(list.roleNames().value(ObjectListModelBase::ModelDataRole), QByteArrayLiteral("modelData"));
    EXPECT_EQ(list.property("count").toInt(), 2);
    EXPECT_EQ(list.at(1), b.get());
    // Positions outside the list give the reader null, while the C++ calls further down throw for
    // the same kind of mistake.
    EXPECT_EQ(list.at(2), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(list.indexOf(b.get()), 1);
    QObject stranger;
    EXPECT_EQ(list.indexOf(&stranger), -1);
    EXPECT_EQ(list.indexOf(nullptr), -1);
    EXPECT_FALSE(list.data(list.index(2), ObjectListModelBase::ModelDataRole).isValid());

    // With two items, 3 lies one past the end position 2; RemoveAt and the index operator need an
    // existing row, so 0 or 1.
    EXPECT_THROW(list.Insert(3, a), Lumivast::Common::System::ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(2), Lumivast::Common::System::ArgumentOutOfRangeException);
    EXPECT_THROW((void)list[-1], Lumivast::Common::System::ArgumentOutOfRangeException);
}

TEST(ObjectListModelTest, ItemsHandedToScriptsStayOwnedByTheList)
{
    ObjectListModel<QObject> list;
    const auto item = std::make_shared<QObject>();
    // A script engine can take ownership of a parentless object that an invokable call returns to
    // it. The shared pointer owns this item, so the mark has to be set before a script first gets
    // it, or a garbage collection could delete it under the list.
    Ostrel_ServiceApp::Core::Shared::ViewModels::KeepCppOwnership(item.get());
    list.Add(item);
    const QPointer<QObject> watched(item.get());
    {
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("list"), engine.newQObject(&list));
        EXPECT_EQ(engine.evaluate(QStringLiteral("list.at(0) !== null && list.count === 1")).toBool(), true);
        engine.evaluate(QStringLiteral("var kept = list.at(0); kept = null;"));
        engine.collectGarbage();
    }
    // A deletion may be posted instead of done on the spot, so pending ones run before the item is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watched.isNull());
}
