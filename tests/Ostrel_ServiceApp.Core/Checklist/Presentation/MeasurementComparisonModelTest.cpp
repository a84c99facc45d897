/*
 * Checks how measurement series from several checklists are lined up in one grid, with a column
 * per series and a row per position, and that an edit lands in the own series' value objects. A
 * small fixture builds the series and keeps them in insertion order. The first tests hand that
 * list and the own checklist result's id to a rebuild and read the model back through the ordinary
 * Qt item model interface. The sort test goes through a measurement view model and its sort grid
 * instead, where shown rows and source rows differ, and the last test tries a single row's value
 * lookup alone.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/MeasurementComparisonModel.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementsViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/GridRoles.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/GridSortModel.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement;
using namespace Ostrel_ServiceApp::Core::Shared::ViewModels;
using namespace Qt::StringLiterals;

namespace {

struct Mould
{
    // Holds a strong reference to each checklist while the fixture lives, so the names do not
    // depend on how a series refers to its checklist.
    QList<std::shared_ptr<ChecklistViewModel>> Checklists;
    QList<std::shared_ptr<MeasurementsViewModel>> Series;

    //! A series of `positions` (in that order) in a checklist of its own named `name`.
    std::shared_ptr<MeasurementsViewModel> Add(const QString& name, const QList<int>& positions)
    {
        auto checklist = std::make_shared<ChecklistViewModel>();
        checklist->SetName(name);
        auto series = std::make_shared<MeasurementsViewModel>();
        // The id is all that marks a series as the own one, because Rebuild gets the list and one
        // id. A fresh id per call keeps the choice unambiguous.
        series->SetChecklistResultId(QUuid::createUuid());
        series->SetChecklist(checklist);
        for (int position : positions) {
            // No text is set here, so a value that later reads as an empty string has not been
            // written by an edit.
            auto value = std::make_shared<MeasurementValueViewModel>();
            value->SetIndex(position);
            value->SetChecklistResultId(series->ChecklistResultId());
            series->Values()->Add(value);
        }
        Checklists.append(checklist);
        Series.append(series);
        return series;
    }
};

QStringList Headers(const QAbstractItemModel& model)
{
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.headerData(column, Qt::Horizontal).toString();
    return headers;
}

QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.index(row, column).data().toString();
    return cells;
}

} // namespace

TEST(MeasurementComparisonModelTest, ThreeChecklistsGiveFourColumnsAndOnlyTheOwnOneIsEditable)
{
    Mould mould;
    mould.Add(u"Eingang"_s, {1, 2, 3});
    const auto own = mould.Add(u"Wartung"_s, {1, 2, 3, 4, 5});
    mould.Add(u"Ausgang"_s, {2, 4});
    MeasurementComparisonModel model;
    model.Rebuild(mould.Series, own->ChecklistResultId());

    EXPECT_EQ(Headers(model), (QStringList{u"Position"_s, u"Eingang"_s, u"Wartung"_s, u"Ausgang"_s}));
    // Rows in the order positions first occur over the series: 3 and 5 positions give 5 rows.
    EXPECT_EQ(Column(model, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    for (int column = 0; column < 4; ++column) {
        // Column 0 is the position, so the series added second sits in column 2. Header weight,
        // edit role and item flags must agree on that one column.
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, HeaderBoldRole).toBool(), column == 2) << column;
        EXPECT_EQ(model.index(0, column).data(EditableRole).toBool(), column == 2) << column;
        EXPECT_EQ(model.flags(model.index(0, column)).testFlag(Qt::ItemIsEditable), column == 2) << column;
    }
    EXPECT_EQ(model.index(0, 1).data(CellColorRole).toString(), u"#d3d3d3"_s);
    EXPECT_EQ(model.index(0, 2).data(CellColorRole).toString(), QString());
    // A row shares the series' own value objects.
    EXPECT_EQ(model.Rows()[3]->GetValueByIndex(1), (*own->Values())[3]);
    // "Ausgang" holds positions 2 and 4, so its value for position 4, shown in row 3, is at list
    // index 1.
    EXPECT_EQ(model.Rows()[3]->GetValueByIndex(2), (*mould.Series[2]->Values())[1]);
    // Row 4 is position 5, which "Eingang" does not have. Its slot stays null, so code that walks
    // a row has to expect gaps.
    EXPECT_EQ(model.Rows()[4]->GetValueByIndex(0), nullptr);

    // Without a provider nothing is stored, but the shared value takes the text.
    EXPECT_TRUE(model.setData(model.index(1, 2), u"48"_s));
    EXPECT_EQ((*own->Values())[1]->Value(), u"48"_s);
    // An invalid variant is refused, which is different from accepting it as an empty text.
    EXPECT_FALSE(model.setData(model.index(1, 2), QVariant()));
    // Column 1 belongs to another checklist: the write is refused and, as the next check shows,
    // its value object stays untouched.
    EXPECT_FALSE(model.setData(model.index(1, 1), u"7"_s));
    EXPECT_EQ((*mould.Series[0]->Values())[1]->Value(), QString());
}

TEST(MeasurementComparisonModelTest, SevenOrMoreSeriesShowSixIncludingTheOwn)
{
    struct Case
    {
        const char* Name;
        int Count;
        int Own;
        int OwnColumn;
    };
    // An own series among the first six keeps its place: index 3 gives column 4, after the
    // position column. One further back takes the last column instead, so index 6 gives column 6
    // with seven series as well as with nine.
    for (const Case& c : {Case{"own first of seven", 7, 0, 1}, Case{"own last of seven", 7, 6, 6},
                          Case{"own seventh of nine", 9, 6, 6}, Case{"own fourth of eight", 8, 3, 4}}) {
        Mould mould;
        for (int i = 0; i < c.Count; ++i)
            mould.Add(u"Liste %1"_s.arg(i), {1, 2});
        MeasurementComparisonModel model;
        model.Rebuild(mould.Series, mould.Series[c.Own]->ChecklistResultId());
        // One position column plus six series, however many were passed in.
        EXPECT_EQ(model.columnCount(), 7) << c.Name;
        EXPECT_EQ(model.OwnColumn(), c.OwnColumn) << c.Name;
        EXPECT_EQ(model.headerData(c.OwnColumn, Qt::Horizontal).toString(), u"Liste %1"_s.arg(c.Own)) << c.Name;
        EXPECT_EQ(model.rowCount(), 2) << c.Name;
    }
}

TEST(MeasurementComparisonModelTest, AnEditAfterASortWritesTheShownRowsValue)
{
    Mould mould;
    const auto own = mould.Add(u"Wartung"_s, {1, 2, 3});
    MeasurementViewModel measurement;
    measurement.SetChecklistResultId(own->ChecklistResultId());
    measurement.Measurements()->AddRange(mould.Series);
    measurement.BuildComparison();
    // The reference is taken once and used again after the second build, so the grid object has to
    // survive a rebuild.
    GridSortModel& grid = measurement.ComparisonGridModel();
    grid.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(Column(grid, 0), (QStringList{u"3"_s, u"2"_s, u"1"_s}));
    // Sorted downwards, shown row 0 is position 3, so the text belongs to the value at list index
    // 2. Without mapping the row back to the source it would end up at index 0.
    EXPECT_TRUE(grid.CommitEdit(0, 1, u"61"_s));
    EXPECT_EQ((*own->Values())[2]->Value(), u"61"_s);
    EXPECT_EQ((*own->Values())[0]->Value(), QString());

    // A rebuild shows the rows in their own order again and edits still reach the right row.
    measurement.BuildComparison();
    EXPECT_EQ(Column(grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_TRUE(grid.CommitEdit(0, 1, u"59"_s));
    EXPECT_EQ((*own->Values())[0]->Value(), u"59"_s);
    // An edit made through another pane shows at once.
    (*own->Values())[1]->SetValue(u"60"_s);
    EXPECT_EQ(grid.index(1, 1).data().toString(), u"60"_s);
}

TEST(MeasurementComparisonModelTest, ValuesAreLookedUpByIndexZeroToFiveOnly)
{
    MeasurementComparisonViewModel row;
    auto value = std::make_shared<MeasurementValueViewModel>();
    row.SetValue2(value);
    EXPECT_EQ(row.GetValueByIndex(2), value);
    EXPECT_EQ(row.Value2(), value);
    // Index 5 is in range but was never set, so it gives null. Only indexes outside 0 to 5, tried
    // below with -1 and 6, throw.
    EXPECT_EQ(row.GetValueByIndex(5), nullptr);
    for (int index : {-1, 6}) {
        try {
            (void)row.GetValueByIndex(index);
            // Reached only when the lookup returned instead of throwing.
            ADD_FAILURE() << index;
        } catch (const Lumivast::Common::System::ArgumentException& error) {
            EXPECT_EQ(error.Message(), u"Index muss zwischen 0 und 5 liegen!"_s);
        }
    }
}
