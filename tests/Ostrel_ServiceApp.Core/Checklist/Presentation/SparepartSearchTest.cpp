/*
 * Checks the spare part list of a checklist result: which rows a search term lets through, how a
 * new batch of rows replaces the old one, and how the filtered view and the grid report changes.
 * Rows and term go in through the result view model, and the tests read the outcome from its
 * filtered list or from the grid property that a pane would use. The expected lists are compared
 * in order, so they also pin down where each row appears.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"

#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using Sparepart::SparepartViewModel;

namespace {

// Each row gets an id of its own, because AddSpareparts treats rows with the same id as one part
// and would merge them.
std::shared_ptr<SparepartViewModel> Row(const QString& description)
{
    auto row = std::make_shared<SparepartViewModel>();
    row->SetSparepartId(QUuid::createUuid());
    row->SetDescription(description);
    return row;
}

QStringList Shown(const ChecklistResultViewModel& result)
{
    QStringList descriptions;
    for (const auto& row : result.FilteredSpareparts())
        descriptions << row->Description();
    return descriptions;
}

} // namespace

TEST(SparepartSearchTest, TermsFindRowsByAnyOfTheirFieldsIgnoringLetterCase)
{
    auto numbers = std::make_shared<SparepartViewModel>(); // only its material number is set
    numbers->SetSparepartId(QUuid::createUuid());
    // The description stays unset, so this row appears as "" in the expected lists below. It can
    // be found only through the digits of 815: "81" matches part of them, "8a" does not.
    numbers->SetMaterialNr(815);
    auto din = Row(QStringLiteral("Dichtring"));
    din->SetDin(QStringLiteral("din 3770"));
    din->SetPartNr(42);
    auto maker = Row(QStringLiteral("Schraube"));
    maker->SetManufacturer(QStringLiteral("Müller"));
    maker->SetDimension(QStringLiteral("M8 x 20"));
    maker->SetPart(7);
    ChecklistResultViewModel result;
    result.AddSpareparts({numbers, din, maker});

    struct Case
    {
        QString Term;
        QStringList Shown;
    };
    // The terms reach different fields: "DIN" finds "din 3770", "42" the part number, "MÜLLER" the
    // manufacturer with a non-ASCII letter, and " x " the inside of "M8 x 20". Empty, null and
    // all-blank terms let every row through.
    const std::vector<Case> cases = {
        {"", {"", "Dichtring", "Schraube"}},
        {"   ", {"", "Dichtring", "Schraube"}},
        {"81", {""}},
        {"815", {""}},
        {"8a", {}},
        {"DIN", {"Dichtring"}},
        {"42", {"Dichtring"}},
        {"MÜLLER", {"Schraube"}},
        {" x ", {"Schraube"}},  // not trimmed: the spaces are searched
        {" x", {"Schraube"}},
        {"7", {"Dichtring", "Schraube"}}, // "3770" and the part 7
        {"ring", {"Dichtring"}},
        {"nichts", {}},
        {QString(), {"", "Dichtring", "Schraube"}},
    };
    for (const Case& c : cases) {
        // One view model serves all cases in turn, so each term also has to bring back rows that
        // the previous one had hidden.
        result.SetSparepartsSearchTerm(c.Term);
        EXPECT_EQ(Shown(result), c.Shown) << '"' << c.Term.toStdString() << '"';
    }
}

TEST(SparepartSearchTest, AddingRowsReplacesTheRowsAndKeepsTheLaterRowOfAPart)
{
    ChecklistResultViewModel result;
    result.AddSpareparts({Row(QStringLiteral("alt 1")), Row(QStringLiteral("alt 2"))});
    const auto first = Row(QStringLiteral("erste"));
    auto again = Row(QStringLiteral("später"));
    // Sharing the id makes this a second row for the same part as the first.
    again->SetSparepartId(first->SparepartId());
    const auto other = Row(QStringLiteral("andere"));
    // The merged part keeps the place of its first occurrence but shows the later row, hence
    // "später" before "andere". The two "alt" rows of the earlier call are gone.
    result.AddSpareparts({first, other, again});
    EXPECT_EQ(Shown(result), (QStringList{"später", "andere"}));

    // A search that hides rows and a term that shows them all again; the same term twice
    // changes nothing.
    int termChanges = 0;
    QObject::connect(&result, &ChecklistResultViewModel::SparepartsSearchTermChanged, [&] { ++termChanges; });
    result.SetSparepartsSearchTerm(QStringLiteral("and"));
    result.SetSparepartsSearchTerm(QStringLiteral("and"));
    EXPECT_EQ(Shown(result), (QStringList{"andere"}));
    result.SetSparepartsSearchTerm(QStringLiteral(""));
    EXPECT_EQ(Shown(result), (QStringList{"später", "andere"}));
    // Three calls were made, but the repeated "and" emits no signal.
    EXPECT_EQ(termChanges, 2);
}

TEST(SparepartSearchTest, ManyChangesRefillTheViewInOneResetFewChangeItRowByRow)
{
    ChecklistResultViewModel result;
    const auto& view = result.FilteredSpareparts();
    int resets = 0;
    int inserted = 0;
    int removed = 0;
    QObject::connect(&view, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Both ends of a Qt row range are inclusive, so a signal for rows 3 to 5 counts as 3 rows.
    QObject::connect(&view, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    QObject::connect(&view, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) { removed += last - first + 1; });

    // The numbers are padded to two digits, "teil 00" to "teil 39". That way "teil 1" matches
    // exactly 10 to 19; unpadded, "teil 1" itself would match too and the counts below would be
    // off by one.
    QList<std::shared_ptr<SparepartViewModel>> rows;
    for (int i = 0; i < 40; ++i)
        rows << Row(QStringLiteral("teil %1").arg(i, 2, 10, QLatin1Char('0')));
    result.AddSpareparts(rows); // 40 rows come
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(view.Count(), 40);

    result.SetSparepartsSearchTerm(QStringLiteral("teil 1")); // 30 rows leave
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(view.Count(), 10);

    // Only the row signals of the next search are to be counted; the reset counter runs on and
    // must stay at 2.
    inserted = removed = 0;
    result.SetSparepartsSearchTerm(QStringLiteral("teil 2")); // 10 leave and 10 come
    // These 20 changes are reported row by row, while the 30 removals before caused a reset. Views
    // attached to the list keep their selection and scroll state only without a reset.
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(removed, 10);
    EXPECT_EQ(inserted, 10);
    EXPECT_EQ(Shown(result).first(), QStringLiteral("teil 20"));
    EXPECT_EQ(Shown(result).last(), QStringLiteral("teil 29"));
}

TEST(SparepartSearchTest, AGridFirstReadAfterRowsAndSearchShowsTheRowsThatPassAndFollowsTheSearch)
{
    ChecklistResultViewModel result;
    result.AddSpareparts({Row(QStringLiteral("Dichtring")), Row(QStringLiteral("Schraube")), Row(QStringLiteral("Dichtung"))});
    result.SetSparepartsSearchTerm(QStringLiteral("dicht"));

    // Read as the pane reads it: the same grid on every read.
    auto* grid = result.property("SparepartsGrid").value<QAbstractItemModel*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(result.property("SparepartsGrid").value<QAbstractItemModel*>(), grid);
    // The grid is read for the first time after rows and term were set, so it has to start from
    // the existing state and cannot rely on change signals alone.
    EXPECT_EQ(grid->rowCount(), 2);
    // "Schraube" is filtered out, so "Dichtung", added third, moves up to row 1.
    EXPECT_EQ(grid->index(1, Ostrel_ServiceApp::Core::Checklist::Presentation::Sparepart::SparepartGridModel::DescriptionColumn).data().toString(),
              QStringLiteral("Dichtung"));
    EXPECT_EQ(Shown(result), (QStringList{"Dichtring", "Dichtung"}));

    result.SetSparepartsSearchTerm(QStringLiteral(""));
    EXPECT_EQ(grid->rowCount(), 3);
    result.AddSpareparts({Row(QStringLiteral("Mutter"))});
    // The same grid pointer follows the replacement: the three earlier rows are gone and the empty
    // term lets "Mutter" through.
    EXPECT_EQ(grid->rowCount(), 1);
}
