/*
 * Drives a list model through the changes of a batch collection and checks that the two agree at
 * each signal, not just at the end. ModelWatcher subscribes to the model's completion signals,
 * logs each with its row range, and then compares all rows with the collection. The test makes one
 * change after another and finally compares the log and the list of mismatches.
 */
#include "Lumivast.Common/Collection/BatchObservableCollection.h"
#include "Lumivast.Common/ObjectModel/ObservableListModel.h"

#include <QStringList>

#include <gtest/gtest.h>

using Lumivast::Common::Collection::BatchObservableCollection;
using Lumivast::Common::ObjectModel::ObservableListModel;

namespace {

//! Writes down the model's seen and checks on every "done" signal that the model's rows
//! equal the collection's content.
struct ModelWatcher
{
    ModelWatcher(ObservableListModel<QString>& model, const BatchObservableCollection<QString>& collection)
    {
        // The captured references reach the caller's model and collection, so copies of this
        // lambda stay valid after the constructor returns. The captured this ties the connections
        // to the watcher's address: it must not be copied or moved, nor destroyed while the model
        // can still emit.
        const auto check = [&model, &collection, this] {
            QStringList rows;
            for (int row = 0; row < model.rowCount(); ++row) {
                rows.append(model.data(model.index(row)).toString());
            }
            // A mismatch is kept as the joined rows rather than asserted on the spot, so the test
            // can print what the model held.
            if (rows != QStringList(collection.Items())) {
                mismatches.append(rows.join(u','));
            }
        };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this, check](const QModelIndex&, int first, int last) {
                             seen.append(QStringLiteral("inserted %1-%2").arg(first).arg(last));
                             check();
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this, check](const QModelIndex&, int first, int last) {
                             seen.append(QStringLiteral("removed %1-%2").arg(first).arg(last));
                             check();
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model,
                         [this, check](const QModelIndex&, int first, int, const QModelIndex&, int row) {
                             // The destination is the row before which the item lands, counted
                             // before the move. Moving index 0 to index 2 of three rows is
                             // therefore logged as 0>3.
                             seen.append(QStringLiteral("moved %1>%2").arg(first).arg(row));
                             check();
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this, check](const QModelIndex& from, const QModelIndex& to) {
                             seen.append(QStringLiteral("changed %1-%2").arg(from.row()).arg(to.row()));
                             check();
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this, check] {
            seen.append(QStringLiteral("reset"));
            check();
        });
    }

    QStringList seen;
    QStringList mismatches;
};

TEST(ObservableListModelTest, MirrorsEveryNotificationConsistently)
{
    BatchObservableCollection<QString> collection(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    ObservableListModel<QString> model(collection);
    ModelWatcher watcher(model, collection);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.roleNames().value(Qt::DisplayRole), QByteArrayLiteral("modelData"));

    collection.Insert(1, QStringLiteral("x"));                 // a x b
    collection.Set(0, QStringLiteral("A"));                    // A x b
    collection.Move(0, 2);                                     // x b A
    collection.RemoveRange(0, 2);                              // A
    // Appending two items at once reaches the model as one reset, not as an insertion of rows 1-2.
    collection.AddRange(QStringList{QStringLiteral("c"), QStringLiteral("d")}); // A c d
    // Going from A c d to A z keeps row 0, changes row 1 and then removes row 2. As rows are
    // compared at each signal, the collection must itself hold A z d when the change of row 1 is
    // announced.
    collection.SwitchTo(QStringList{QStringLiteral("A"), QStringLiteral("z")}); // A z
    collection.RemoveAt(0);                                    // z

    EXPECT_EQ(watcher.seen, (QStringList{QStringLiteral("inserted 1-1"), QStringLiteral("changed 0-0"),
                                            QStringLiteral("moved 0>3"), QStringLiteral("removed 0-1"),
                                            QStringLiteral("reset"), QStringLiteral("changed 1-1"),
                                            QStringLiteral("removed 2-2"), QStringLiteral("removed 0-0")}));
    EXPECT_TRUE(watcher.mismatches.isEmpty()) << watcher.mismatches.join(u';').toStdString();
    EXPECT_EQ(model.data(model.index(0)).toString(), QStringLiteral("z"));
}

} // namespace
