/*
 * Fills a test database with two moulds, two checklists of one service group, and entries with
 * results that cover both ordinary and awkward data. The small helpers seed one row each and hand
 * back the row or its translation field id, while the constructor links the rows together. Order
 * matters throughout: a parent is seeded before a child copies its id, and the translations are
 * loaded last. The rows stay reachable as members, so tests can compare what they read with what
 * was stored.
 */
#include "tests/Ostrel_ServiceApp.Core/support/SeededChecklists.h"

namespace Ostrel_ServiceApp::Core::Tests {

using namespace Shared::Services::Sync::Models;
using Lumivast::Testing::WaitFor;

namespace {

template <typename T>
std::shared_ptr<T> New()
{
    return std::make_shared<T>();
}

} // namespace

// Each call creates a new field id, so the same text used twice gives two independent
// translations. Callers store the returned id in their row and never the text itself.
QUuid SeededChecklists::Text(const QString& text)
{
    auto translation = New<Shared::Services::Sync::Models::Translations>();
    translation->TranslationFieldId = QUuid::createUuid();
    translation->LanguageCode = QStringLiteral("de-DE");
    translation->Translation = text;
    Db.Seed(translation);
    return translation->TranslationFieldId;
}

// Seeds two translations along with the entry: the name "Erosion" also produces the text "Erosion
// (Anleitung)". The row is already stored on return, so fields set afterwards need an update of
// their own.
std::shared_ptr<ChecklistEntry> SeededChecklists::Entry(const QUuid& listId, const QString& type, std::int32_t order,
                                                        const QString& name)
{
    auto entry = New<ChecklistEntry>();
    entry->ListId = listId;
    entry->Type = type;
    entry->Order = order;
    entry->NameTranslationId = Text(name);
    entry->TextTranslationId = Text(name + QStringLiteral(" (Anleitung)"));
    return Db.Seed(entry);
}

// Ties the result to `MouldRow`, which must therefore exist before the first call.
std::shared_ptr<ChecklistResult> SeededChecklists::Result(const QUuid& entryId, const QString& status, const QString& text)
{
    auto result = New<ChecklistResult>();
    result->ChecklistEntryId = entryId;
    result->MouldId = MouldRow->Id;
    result->Status = status;
    result->Text = text;
    result->LanguageCode = QStringLiteral("de-DE");
    return Db.Seed(result);
}

SeededChecklists::SeededChecklists()
{
    Group = New<ServiceGroup>();
    Group->NameTranslationId = Text(QStringLiteral("Wartung"));
    Db.Seed(Group);
    PartList = New<SparepartList>();
    PartList->Name = QStringLiteral("Standard");
    Db.Seed(PartList);
    // The loop runs over the addresses of the members, so comparing `part` with `&PartOne` tells
    // which one is being filled: `PartOne` gets number 1 and `PartTwo` number 2.
    for (auto* part : {&PartOne, &PartTwo}) {
        *part = New<Sparepart>();
        (*part)->SparepartListId = PartList->Id;
        (*part)->SequentialNumber = part == &PartOne ? 1 : 2;
        (*part)->Description = part == &PartOne ? QStringLiteral("Dichtung") : QStringLiteral("Schraube");
        Db.Seed(*part);
    }
    MouldRow = New<Mould>();
    MouldRow->OstrelId = QStringLiteral("K-100");
    MouldRow->Name = QStringLiteral("Kokille 100");
    MouldRow->ServiceGroupId = Group->Id;
    MouldRow->SparepartListId = PartList->Id;
    MouldRow->CustomerId = Db.UserId;
    Db.Seed(MouldRow);
    // Belongs to the same user as the first mould but gets no service group and no spare part
    // list, so neither checklist is linked to it.
    MouldWithoutGroup = New<Mould>();
    MouldWithoutGroup->OstrelId = QStringLiteral("K-200");
    MouldWithoutGroup->CustomerId = Db.UserId;
    Db.Seed(MouldWithoutGroup);

    First = New<Checklist>();
    First->ServiceGroupId = Group->Id;
    First->NameTranslationId = Text(QStringLiteral("Vorprüfung"));
    Db.Seed(First);
    Second = New<Checklist>();
    Second->ServiceGroupId = Group->Id;
    Second->NameTranslationId = Text(QStringLiteral("Endprüfung"));
    Db.Seed(Second);
    // A checklist of another group never shows.
    auto foreign = New<Checklist>();
    foreign->ServiceGroupId = QUuid::createUuid();
    Db.Seed(foreign);

    // The entries of `First` are seeded out of order: 3, 1, 2, 2, 0, 5. Sorting has to put the
    // manual (0) first, and the spare parts and the first hardness entry tie at 2.
    Visual = Entry(First->Id, QStringLiteral("normal"), 3, QStringLiteral("Sichtprüfung"));
    VisualResult = Result(Visual->Id, QStringLiteral("finished"), QStringLiteral("Riss am Rand"));
    // A second result for the same entry and mould, with a different status and no text passed, so
    // a reader has to cope with more than one match.
    VisualSecondResult = Result(Visual->Id, QStringLiteral("skipped"));

    Erosion = Entry(First->Id, QStringLiteral("erosion"), 1, QStringLiteral("Erosion"));
    ErosionResult = Result(Erosion->Id, QStringLiteral("none"));
    for (auto* label : {&LabelOne, &LabelTwo, &LabelThree}) {
        *label = New<ErosionLabel>();
        (*label)->ChecklistEntryId = Erosion->Id;
        (*label)->LabelTranslationId = Text(label == &LabelOne ? QStringLiteral("Oben") : label == &LabelTwo ? QStringLiteral("Mitte") : QStringLiteral("Unten"));
        Db.Seed(*label);
    }
    // `LabelTwo` gets two stored results, first done and then not done, while `LabelOne` and
    // `LabelThree` have none. Duplicate and absent rows are thus both covered.
    LabelTwoDone = New<Shared::Services::Sync::Models::ErosionResult>();
    LabelTwoDone->ChecklistResultId = ErosionResult->Id;
    LabelTwoDone->ErosionLabelId = LabelTwo->Id;
    LabelTwoDone->IsDone = true;
    Db.Seed(LabelTwoDone);
    LabelTwoLater = New<Shared::Services::Sync::Models::ErosionResult>();
    LabelTwoLater->ChecklistResultId = ErosionResult->Id;
    LabelTwoLater->ErosionLabelId = LabelTwo->Id;
    LabelTwoLater->IsDone = false;
    Db.Seed(LabelTwoLater);

    Parts = Entry(First->Id, QStringLiteral("spare_parts"), 2, QStringLiteral("Ersatzteile"));
    PartsResult = Result(Parts->Id, QStringLiteral("none"));
    // Only `AmountFS` of the first part is set; the second part has no stored amounts at all.
    PartOneAmounts = New<SparepartResult>();
    PartOneAmounts->ChecklistResultId = PartsResult->Id;
    PartOneAmounts->SparepartId = PartOne->Id;
    PartOneAmounts->AmountFS = 2;
    Db.Seed(PartOneAmounts);

    HardnessFirst = Entry(First->Id, QStringLiteral("hardness"), 2, QStringLiteral("Härte vorher"));
    // `Entry` has already seeded the row, so the amount and the dropdown label are written by the
    // update below.
    HardnessFirst->MeasurementAmount = 4;
    HardnessFirst->DropdownLabelTranslationId = Text(QStringLiteral("Härteskala"));
    WaitFor(Db.Database()->UpdateAsync(HardnessFirst));
    for (auto* value : {&HardSoft, &HardHard}) {
        *value = New<HardnessDropdownValue>();
        (*value)->ChecklistEntryId = HardnessFirst->Id;
        (*value)->LabelTranslationId = Text(value == &HardSoft ? QStringLiteral("HB") : QStringLiteral("HRC"));
        Db.Seed(*value);
    }
    // Built without `Result` because the dropdown choice has to be set before the row is seeded.
    // Unlike rows from that helper, it gets no language code.
    HardnessFirstResult = New<ChecklistResult>();
    HardnessFirstResult->ChecklistEntryId = HardnessFirst->Id;
    HardnessFirstResult->MouldId = MouldRow->Id;
    HardnessFirstResult->Status = QStringLiteral("none");
    HardnessFirstResult->HardnessDropdownResultId = HardHard->Id;
    Db.Seed(HardnessFirstResult);
    auto measurement = [&](const std::shared_ptr<ChecklistResult>& result, std::int32_t position, const QString& value) {
        auto row = New<Measurement>();
        row->ChecklistResultId = result->Id;
        row->Position = position;
        row->Value = value;
        return Db.Seed(row);
    };
    // Two values share position 2, "40" seeded before "42". Position 7 lies outside the four
    // measurements of the entry, so that row matches no slot.
    HardnessAtTwoEarly = measurement(HardnessFirstResult, 2, QStringLiteral("40"));
    HardnessAtTwo = measurement(HardnessFirstResult, 2, QStringLiteral("42"));
    HardnessAtSeven = measurement(HardnessFirstResult, 7, QStringLiteral("99"));

    // Has no result row, so it stands for an entry that nobody has worked on.
    Manual = Entry(First->Id, QStringLiteral("pdf"), 0, QStringLiteral("Handbuch"));

    LayerWithBoth = Entry(First->Id, QStringLiteral("layer"), 5, QStringLiteral("Schicht"));
    LayerWithBothResult = Result(LayerWithBoth->Id, QStringLiteral("finished"));
    // Only three labels are set: the first left input and the two dropdowns. The result stored
    // below nevertheless holds a value in `ValueRight2`, for which no label is set here.
    LayerDefinition = New<LayerEntry>();
    LayerDefinition->ChecklistEntryId = LayerWithBoth->Id;
    LayerDefinition->LabelInputLeft0TranslationId = Text(QStringLiteral("Links 0"));
    LayerDefinition->LabelDropdownLeftTranslationId = Text(QStringLiteral("Schicht links"));
    LayerDefinition->LabelDropdownRightTranslationId = Text(QStringLiteral("Schicht rechts"));
    Db.Seed(LayerDefinition);
    // Reads `LayerDefinition->Id`, so it may only be called after the definition is seeded.
    auto dropdown = [&](std::int32_t side, bool hasRight, const QString& label) {
        auto row = New<LayerDropdownValue>();
        row->LayerEntryId = LayerDefinition->Id;
        row->Site = side;
        row->HasRightSite = hasRight;
        row->LabelTranslationId = Text(label);
        return Db.Seed(row);
    };
    LeftValue = dropdown(0, false, QStringLiteral("Chrom"));
    RightValue = dropdown(1, false, QStringLiteral("Nickel"));
    // Two values share side 2 and differ in `HasRightSite`, so the side alone does not tell them
    // apart. The stored result picks the values of sides 0 and 1.
    TopPlain = dropdown(2, false, QStringLiteral("Einseitig"));
    TopWithRight = dropdown(2, true, QStringLiteral("Beidseitig"));
    Elsewhere = dropdown(3, false, QStringLiteral("Nirgends"));
    LayerStored = New<LayerResult>();
    LayerStored->ChecklistResultId = LayerWithBothResult->Id;
    LayerStored->ValueLeft0 = 1.5;
    LayerStored->ValueRight2 = 0.25;
    LayerStored->DropdownLeftId = LeftValue->Id;
    LayerStored->DropdownRightId = RightValue->Id;
    Db.Seed(LayerStored);

    HardnessSecond = Entry(Second->Id, QStringLiteral("hardness"), 0, QStringLiteral("Härte nachher"));
    HardnessSecond->MeasurementAmount = 3;
    WaitFor(Db.Database()->UpdateAsync(HardnessSecond));

    Board = Entry(Second->Id, QStringLiteral("board_thickness"), 1, QStringLiteral("Plattendicke"));
    Board->MeasurementAmount = 2;
    WaitFor(Db.Database()->UpdateAsync(Board));
    BoardResult = Result(Board->Id, QStringLiteral("none"));
    // The value is text with a decimal comma, and it fills one of the two measurements of this
    // entry.
    BoardAtOne = measurement(BoardResult, 1, QStringLiteral("12,5"));

    PressureWater = Entry(Second->Id, QStringLiteral("pressure_test"), 2, QStringLiteral("Druckprobe"));
    PressureWaterResult = Result(PressureWater->Id, QStringLiteral("none"));
    WaterTest = New<Pressure>();
    WaterTest->ChecklistResultId = PressureWaterResult->Id;
    WaterTest->Type = QStringLiteral("water");
    WaterTest->PressureValue = 6.5F;
    WaterTest->Time = 10;
    WaterTest->PressureLeak = true;
    Db.Seed(WaterTest);

    PressureNone = Entry(Second->Id, QStringLiteral("pressure_test"), 3, QStringLiteral("Druckprobe Luft"));
    // A result without a `Pressure` row, in contrast to the water test above.
    PressureNoneResult = Result(PressureNone->Id, QStringLiteral("none"));

    // A layer entry with a result but no `LayerEntry` row, so a reader finds no labels or dropdown
    // values for it.
    LayerUndefined = Entry(Second->Id, QStringLiteral("layer"), 4, QStringLiteral("Schicht ohne Definition"));
    LayerUndefinedResult = Result(LayerUndefined->Id, QStringLiteral("none"));

    WithImage = Entry(Second->Id, QStringLiteral("normal"), 5, QStringLiteral("Mit Bild"));
    WithImage->BlobId = ReferenceBlobId;
    WaitFor(Db.Database()->UpdateAsync(WithImage));

    // The language is set before the load, which works on the current language. Both come after
    // the last `Text` call, so the translations seeded here are in the database by then.
    Translations->SetCurrentLanguage(QStringLiteral("de-DE"));
    WaitFor(Translations->LoadTranslationsForCurrentLanguage());
}

} // namespace Ostrel_ServiceApp::Core::Tests
