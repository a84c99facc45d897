/*
 * Checks how MapperService converts database records to view models and back, and how its static
 * functions translate text codes to enums and back. Most tests share a fixture whose mapper reads
 * its texts from an in-memory table: a test registers a text, stores the id it gets in a record,
 * maps the record and expects the text again. The others call the static functions directly or
 * build a mapper over a real TranslationService that has loaded nothing. Ids are mostly random and
 * sample texts mostly distinct, so a field filled from the wrong source shows up as a mismatch.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Checklist.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionLabel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/HardnessDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Measurement.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Pressure.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ServiceGroup.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Sparepart.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/TranslationService.h"
#include "tests/Ostrel_ServiceApp.Core/support/SignedInUserDatabase.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QHash>

#include <functional>

using namespace Ostrel_ServiceApp::Core::Shared::Services;
using namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping;
using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistStatus;
using Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType;
using Ostrel_ServiceApp::Core::Shared::Enums::PressureType;
using Lumivast::Common::System::DateTime;
namespace Models = Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;

namespace {

//! Loaded translations of a language, looked up by field; an unknown field gives "".
class FixedTranslations final : public ITranslationService
{
public:
    // Keyed by the translation id a record holds. There is one table for every language, so
    // changing Language leaves the answers as they are.
    QHash<QUuid, QString> Texts;
    // Differs from "de-DE", the code the tests expect without a translation service or before
    // texts are loaded, so a LanguageCode of "ru-RU" can only have come from this object.
    QString Language = QStringLiteral("ru-RU");

    QString CurrentLanguage() const override { return Language; }
    // The explicit fallback makes the answer for an unknown id empty but not null; value() without
    // it would return a null QString.
    QString GetTranslationForFieldId(const QUuid& fieldId) const override { return Texts.value(fieldId, QStringLiteral("")); }
    void SetCurrentLanguage(QString language) override { Language = std::move(language); }
    // The lone co_return makes this a coroutine with nothing to wait for. Tests can map without
    // awaiting it, because lookups read Texts directly.
    QCoro::Task<> LoadTranslationsForCurrentLanguage() override { co_return; }
};

// GoogleTest builds a new fixture object for each test, so texts registered in one test are
// unknown in the next. Texts are added after Mapper is constructed, so these tests rely on the
// mapper looking them up at the time of the conversion.
class MapperServiceTest : public ::testing::Test
{
protected:
    // Registers a text under a fresh id and returns that id for a record's translation field. It
    // has to run before the record is mapped. Two calls with the same text give two different ids.
    QUuid Text(const char* text)
    {
        const QUuid field = QUuid::createUuid();
        // The literals contain umlauts, as in "Härte messen", so the bytes must be decoded as
        // UTF-8 here to equal the QStringLiteral values the tests compare with.
        Translations->Texts.insert(field, QString::fromUtf8(text));
        return field;
    }

    // Must stay declared above Mapper: members are initialised in declaration order, and Mapper's
    // initialiser reads this pointer.
    std::shared_ptr<FixedTranslations> Translations = std::make_shared<FixedTranslations>();
    MapperService Mapper{Translations};
};

} // namespace

// Needs no fixture, since each function called here is static. It pins two policies: checklist
// types and statuses fall back to a default on an unknown code, while pressure types throw.
TEST(MapperServiceTextCodesTest, CodesAreMatchedExactlyAndUnknownOnesFallBack)
{
    // One table serves both directions. The last rows are the fallbacks: wrong case, an unknown
    // code, empty and null text all give Normal. "pdf" is among them although the enum has a PDF
    // value, so no stored code checked here leads to PDF.
    const std::vector<std::pair<QString, ChecklistType>> types = {
        {"erosion", ChecklistType::Erosion},       {"spare_parts", ChecklistType::Spareparts},
        {"hardness", ChecklistType::Hardness},     {"layer", ChecklistType::Layer},
        {"board_thickness", ChecklistType::BoardThickness}, {"pressure_test", ChecklistType::Pressure},
        {"Erosion", ChecklistType::Normal},        {"pdf", ChecklistType::Normal},
        {"", ChecklistType::Normal},               {QString(), ChecklistType::Normal},
        {"normal", ChecklistType::Normal},
    };
    for (const auto& [code, type] : types)
        EXPECT_EQ(MapperService::GetChecklistTypeForString(code), type) << code.toStdString();
    for (const auto& [code, type] : types) {
        // Normal is skipped on the way back because several codes lead to it: "Erosion" gives
        // Normal, but Normal gives "normal", so comparing with the original code would fail.
        if (type != ChecklistType::Normal) {
            EXPECT_EQ(MapperService::GetStringForChecklistType(type), code);
        }
    }
    EXPECT_EQ(MapperService::GetStringForChecklistType(ChecklistType::Normal), QStringLiteral("normal"));
    // PDF shares its code with Normal, so the type does not survive a round trip: PDF is written
    // as "normal" and read back as Normal.
    EXPECT_EQ(MapperService::GetStringForChecklistType(ChecklistType::PDF), QStringLiteral("normal"));

    // Same scheme as for the types, with None as the fallback. "FINISHED" gives None because the
    // match is case-sensitive.
    const std::vector<std::pair<QString, ChecklistStatus>> statuses = {
        {"finished", ChecklistStatus::Finished}, {"skipped", ChecklistStatus::Skipped}, {"FINISHED", ChecklistStatus::None},
        {"none", ChecklistStatus::None},         {"", ChecklistStatus::None},           {QString(), ChecklistStatus::None},
    };
    for (const auto& [code, status] : statuses)
        EXPECT_EQ(MapperService::GetChecklistStatusForString(code), status) << code.toStdString();
    EXPECT_EQ(MapperService::GetStringForChecklistStatus(ChecklistStatus::Finished), QStringLiteral("finished"));
    EXPECT_EQ(MapperService::GetStringForChecklistStatus(ChecklistStatus::Skipped), QStringLiteral("skipped"));
    EXPECT_EQ(MapperService::GetStringForChecklistStatus(ChecklistStatus::None), QStringLiteral("none"));
    // The cast passes a bare number instead of a named status, to pin that the fallback also holds
    // in this direction: 7 becomes "none" and does not throw.
    EXPECT_EQ(MapperService::GetStringForChecklistStatus(ChecklistStatus(7)), QStringLiteral("none"));

    EXPECT_EQ(MapperService::GetPressureTypeForString(QStringLiteral("air")), PressureType::Air);
    EXPECT_EQ(MapperService::GetPressureTypeForString(QStringLiteral("water")), PressureType::Water);
    EXPECT_EQ(MapperService::GetStringForPressureType(PressureType::Air), QStringLiteral("air"));
    EXPECT_EQ(MapperService::GetStringForPressureType(PressureType::Water), QStringLiteral("water"));
    // A pressure medium has no neutral default, so even empty and null text are errors. "Air"
    // differs from the accepted "air" only in case.
    for (const QString& code : {QStringLiteral("Air"), QStringLiteral("oil"), QStringLiteral(""), QString()})
        EXPECT_THROW((void)MapperService::GetPressureTypeForString(code), Lumivast::Common::System::NotImplementedException);
    EXPECT_THROW((void)MapperService::GetStringForPressureType(PressureType(2)), Lumivast::Common::System::NotImplementedException);
}

TEST_F(MapperServiceTest, AStoredMouldBecomesASetViewModelWithoutChoices)
{
    auto mould = std::make_shared<Models::Mould>();
    mould->Id = QUuid::createUuid();
    mould->OstrelId = QStringLiteral("K-1234");
    mould->Name = QStringLiteral("Kokille");
    mould->Material = QStringLiteral("CuAg");
    mould->MatChargeNr = QStringLiteral("C-77");
    mould->Order = QStringLiteral("A-9");
    mould->ProjectDwg = QStringLiteral("Z-100");
    // Has a text of its own so that the drawing number checked below can only come from
    // ProjectDwg: "Z-100" is expected, not "customer".
    mould->CustomerDwg = QStringLiteral("customer");
    mould->ManufacturingDate = DateTime(2021, 3, 4, 5, 6, 7);
    mould->SparepartListId = QUuid::createUuid();

    const auto viewModel = Mapper.Map<MouldViewModel>(mould);
    EXPECT_EQ(viewModel->Id(), mould->Id);
    EXPECT_EQ(viewModel->OstrelId(), QStringLiteral("K-1234"));
    EXPECT_EQ(viewModel->Name(), QStringLiteral("Kokille"));
    EXPECT_EQ(viewModel->Material(), QStringLiteral("CuAg"));
    EXPECT_EQ(viewModel->MaterialChargeNr(), QStringLiteral("C-77"));
    EXPECT_EQ(viewModel->Order(), QStringLiteral("A-9"));
    EXPECT_EQ(viewModel->OstrelDrawingNr(), QStringLiteral("Z-100"));
    EXPECT_EQ(viewModel->ManufacturingDate(), mould->ManufacturingDate);
    EXPECT_EQ(viewModel->SparepartListId(), mould->SparepartListId);
    EXPECT_TRUE(viewModel->IsSet());
    // No choices are looked up during the conversion. The record's SparepartListId is carried over
    // as an id, while SelectedSparepartList stays null, so code that uses a freshly mapped view
    // model must expect null here and not an empty collection.
    EXPECT_EQ(viewModel->AvailabelServiceGroups(), nullptr);
    EXPECT_EQ(viewModel->SelectedServiceGroup(), nullptr);
    EXPECT_EQ(viewModel->SparepartLists(), nullptr);
    EXPECT_EQ(viewModel->SelectedSparepartList(), nullptr);

    // The same record is mapped again with the optional cleared. The result has to be an empty
    // optional, not an optional holding a null id.
    mould->SparepartListId.reset();
    EXPECT_EQ(Mapper.Map<MouldViewModel>(mould)->SparepartListId(), std::nullopt);
}

// ServiceGroupId has three outcomes: the all-zero id when nothing was selected, an empty optional
// when "no group" was selected, and the group's id otherwise. Code that reads the record can tell
// the first two apart only if the mapper keeps them distinct.
TEST_F(MapperServiceTest, TheRecordOfAMouldViewModelTellsNoChoiceFromTheChoiceOfNone)
{
    const auto group = std::make_shared<Models::ServiceGroup>();
    group->Id = QUuid::createUuid();
    const auto groupChoice = std::make_shared<ServiceGroupWrapper>();
    groupChoice->ServiceGroup = group;
    const auto listId = QUuid::createUuid();
    const auto listWithId = std::make_shared<Sparepart::SparepartListViewModel>();
    listWithId->SetSparepartListId(listId);
    const auto listWithoutId = std::make_shared<Sparepart::SparepartListViewModel>();

    // Group and List are the selections put on the view model; the two ids are what the resulting
    // record must hold.
    struct Case
    {
        const char* Name;
        std::shared_ptr<ServiceGroupWrapper> Group;
        std::shared_ptr<Sparepart::SparepartListViewModel> List;
        std::optional<QUuid> ServiceGroupId;
        std::optional<QUuid> SparepartListId;
    };
    // In the first row QUuid() fills the optional, so it has a value, the all-zero id;
    // std::nullopt in the second row has none. The two compare unequal, so swapping the outcomes
    // would fail. For the spare-part list, no selection and a selected list without an id both end
    // as an empty optional.
    const std::vector<Case> cases = {
        {"nothing chosen", nullptr, nullptr, QUuid(), std::nullopt},
        {"the choice of no group", ServiceGroupWrapper::EmptyWrapper(), listWithoutId, std::nullopt, std::nullopt},
        {"a group and a list", groupChoice, listWithId, group->Id, listId},
    };
    for (const Case& c : cases) {
        // A fresh view model for each row keeps a selection from leaking into the next case.
        const auto viewModel = MouldViewModel::Create();
        viewModel->SetId(QUuid::createUuid());
        viewModel->SetOstrelId(QStringLiteral("K-1"));
        viewModel->SetName(QStringLiteral("Name"));
        viewModel->SetMaterial(QStringLiteral("Cu"));
        viewModel->SetMaterialChargeNr(QStringLiteral("C"));
        viewModel->SetOrder(QStringLiteral("O"));
        viewModel->SetOstrelDrawingNr(QStringLiteral("D"));
        viewModel->SetSparepartListId(QUuid::createUuid()); // plain: never written back
        viewModel->SetSelectedServiceGroup(c.Group);
        viewModel->SetSelectedSparepartList(c.List);

        const auto mould = Mapper.Map<Models::Mould>(viewModel);
        EXPECT_EQ(mould->ServiceGroupId, c.ServiceGroupId) << c.Name;
        EXPECT_EQ(mould->SparepartListId, c.SparepartListId) << c.Name;
        EXPECT_EQ(mould->Id, viewModel->Id()) << c.Name;
        EXPECT_EQ(mould->OstrelId, QStringLiteral("K-1"));
        EXPECT_EQ(mould->Name, QStringLiteral("Name"));
        EXPECT_EQ(mould->Material, QStringLiteral("Cu"));
        EXPECT_EQ(mould->MatChargeNr, QStringLiteral("C"));
        EXPECT_EQ(mould->Order, QStringLiteral("O"));
        EXPECT_EQ(mould->ProjectDwg, QStringLiteral("D"));
        EXPECT_EQ(mould->ManufacturingDate, viewModel->ManufacturingDate());
        // Nothing above sets a counterpart for these columns on the view model, so the record gets
        // fixed values: "-" for both texts, a null customer id and version 0.
        EXPECT_EQ(mould->CustomerDwg, QStringLiteral("-"));
        EXPECT_EQ(mould->Coating, QStringLiteral("-"));
        EXPECT_TRUE(mould->CustomerId.isNull());
        EXPECT_EQ(mould->Version, 0);
    }
}

TEST_F(MapperServiceTest, ChecklistsAndEntriesAreNamedInTheCurrentLanguage)
{
    auto checklist = std::make_shared<Models::Checklist>();
    checklist->Id = QUuid::createUuid();
    checklist->NameTranslationId = Text("Wartung");
    const auto checklistViewModel = Mapper.Map<ChecklistViewModel>(checklist);
    EXPECT_EQ(checklistViewModel->Id(), checklist->Id);
    EXPECT_EQ(checklistViewModel->Name(), QStringLiteral("Wartung"));
    // Entries() is dereferenced, so a mapped checklist must already own an empty collection. Null
    // here would crash the test instead of failing it.
    EXPECT_EQ(checklistViewModel->Entries()->Count(), 0);

    auto entry = std::make_shared<Models::ChecklistEntry>();
    entry->Id = QUuid::createUuid();
    entry->NameTranslationId = Text("Härte messen");
    entry->TextTranslationId = Text("An fünf Stellen");
    entry->Type = QStringLiteral("hardness");
    entry->Order = 3;
    entry->MeasurementAmount = 5;
    entry->BlobId = QUuid::createUuid();
    entry->PlaceholderTranslationId = Text("Hinweis");
    entry->SwitchLabelTranslationId = Text("In Ordnung?");
    // No assertion below looks for this text; the German words mean "not carried over".
    entry->DropdownLabelTranslationId = Text("nicht übernommen");

    auto viewModel = Mapper.Map<ChecklistEntryViewModel>(entry);
    EXPECT_EQ(viewModel->Id(), entry->Id);
    EXPECT_EQ(viewModel->Name(), QStringLiteral("Härte messen"));
    EXPECT_EQ(viewModel->Text(), QStringLiteral("An fünf Stellen"));
    EXPECT_EQ(viewModel->Type(), ChecklistType::Hardness);
    EXPECT_EQ(viewModel->Order(), 3);
    EXPECT_EQ(viewModel->MeasurementAmount(), 5);
    EXPECT_EQ(viewModel->BlobId(), entry->BlobId);
    // The record's placeholder text appears in the view model as the annotation.
    EXPECT_EQ(viewModel->Annotation(), QStringLiteral("Hinweis"));
    EXPECT_EQ(viewModel->SwitchLabel(), QStringLiteral("In Ordnung?"));
    // The entry record alone yields no linked objects: result and checklist stay null until
    // something else sets them.
    EXPECT_EQ(viewModel->Result(), nullptr);
    EXPECT_EQ(viewModel->Checklist(), nullptr);
    EXPECT_FALSE(viewModel->IsSelected());

    // Optional labels without an id are empty; an id without a translation is empty too.
    entry->PlaceholderTranslationId.reset();
    // This id was never registered, so the lookup misses and the fake answers "". The cleared
    // placeholder id above reaches the same empty text without having any id to look up.
    entry->SwitchLabelTranslationId = QUuid::createUuid();
    entry->MeasurementAmount.reset();
    entry->BlobId.reset();
    viewModel = Mapper.Map<ChecklistEntryViewModel>(entry);
    EXPECT_EQ(viewModel->Annotation(), QStringLiteral(""));
    EXPECT_EQ(viewModel->SwitchLabel(), QStringLiteral(""));
    // Cleared optionals stay empty and do not turn into 0 or a null id, so "no amount given"
    // remains distinct from an amount of zero.
    EXPECT_EQ(viewModel->MeasurementAmount(), std::nullopt);
    EXPECT_EQ(viewModel->BlobId(), std::nullopt);
}

TEST_F(MapperServiceTest, ResultsCarryTheirStatusAsTextAndTheCurrentLanguage)
{
    auto record = std::make_shared<Models::ChecklistResult>();
    record->Id = QUuid::createUuid();
    record->ChecklistEntryId = QUuid::createUuid();
    record->MouldId = QUuid::createUuid();
    record->Text = QStringLiteral("Riss an der Kante");
    record->SwitchResult = true;
    // Differs from the fixture's "ru-RU" on purpose. The record written back must carry the
    // mapper's current language, not the one the result was stored with.
    record->LanguageCode = QStringLiteral("en-GB");
    // Set so that its loss is visible: after the trip through the view model the new record is
    // expected to have no value here.
    record->HardnessDropdownResultId = QUuid::createUuid();
    // The same record is reused and only its status text changes. The null QString stands for a
    // result without a status and has to read as None.
    for (const auto& [status, expected] : std::vector<std::pair<QString, ChecklistStatus>>{
             {QStringLiteral("skipped"), ChecklistStatus::Skipped}, {QString(), ChecklistStatus::None}}) {
        record->Status = status;
        const auto viewModel = Mapper.Map<ChecklistResultViewModel>(record);
        EXPECT_EQ(viewModel->Status(), expected);
        EXPECT_EQ(viewModel->Id(), record->Id);
        EXPECT_EQ(viewModel->ChecklistEntryId(), record->ChecklistEntryId);
        EXPECT_EQ(viewModel->MouldId(), record->MouldId);
        EXPECT_EQ(viewModel->Text(), record->Text);
        EXPECT_TRUE(viewModel->SwitchResult());
    }

    auto viewModel = Mapper.Map<ChecklistResultViewModel>(record);
    // The loop left the record's status null, so the "finished" expected below can only come from
    // this change to the view model.
    viewModel->SetStatus(ChecklistStatus::Finished);
    auto back = Mapper.Map<Models::ChecklistResult>(viewModel);
    EXPECT_EQ(back->Id, record->Id);
    EXPECT_EQ(back->ChecklistEntryId, record->ChecklistEntryId);
    EXPECT_EQ(back->MouldId, record->MouldId);
    EXPECT_EQ(back->Text, record->Text);
    EXPECT_TRUE(back->SwitchResult);
    EXPECT_EQ(back->Status, QStringLiteral("finished"));
    EXPECT_EQ(back->LanguageCode, QStringLiteral("ru-RU"));
    EXPECT_EQ(back->HardnessDropdownResultId, std::nullopt);

    // Without a translation service the language is the default one; a new result says "none".
    const MapperService withoutTranslations(nullptr);
    back = withoutTranslations.Map<Models::ChecklistResult>(ChecklistResultViewModel::Create(QUuid::createUuid(), QUuid::createUuid()));
    EXPECT_EQ(back->LanguageCode, QStringLiteral("de-DE"));
    EXPECT_EQ(back->Status, QStringLiteral("none"));
    // The mapper makes up no id for a new result; the record's id stays null.
    EXPECT_TRUE(back->Id.isNull());
}

// Several view models here join two records: a label or part from the catalogue, and the result
// entered for it. Mapping the catalogue record fills the first half and leaves the result ids
// null; mapping the view model back produces the result record, not the catalogue one.
TEST_F(MapperServiceTest, EntryTypeRecordsAndTheirViewModels)
{
    // Erosion
    auto label = std::make_shared<Models::ErosionLabel>();
    label->Id = QUuid::createUuid();
    label->LabelTranslationId = Text("Kante oben");
    const auto line = Mapper.Map<Erosion::ErosionLabelViewModel>(label);
    EXPECT_EQ(line->ErosionLabelId(), label->Id);
    EXPECT_EQ(line->Label(), QStringLiteral("Kante oben"));
    // A label record knows nothing of results, so these start null and the test sets them before
    // mapping back.
    EXPECT_TRUE(line->ErosionResultId().isNull());
    EXPECT_TRUE(line->ChecklistResultId().isNull());
    EXPECT_FALSE(line->IsDone());
    line->SetErosionResultId(QUuid::createUuid());
    line->SetChecklistResultId(QUuid::createUuid());
    line->SetIsDone(true);
    const auto erosion = Mapper.Map<Models::ErosionResult>(line);
    EXPECT_EQ(erosion->Id, line->ErosionResultId());
    EXPECT_EQ(erosion->ChecklistResultId, line->ChecklistResultId());
    // The label's own id survives as the reference, while the result's id comes from
    // ErosionResultId. Confusing the two would link the result to the wrong line.
    EXPECT_EQ(erosion->ErosionLabelId, label->Id);
    EXPECT_TRUE(erosion->IsDone);

    // Spare-part lists always have an id; parts and their amounts
    auto list = std::make_shared<Models::SparepartList>();
    list->Name = QStringLiteral("Liste A");
    const auto listViewModel = Mapper.Map<Sparepart::SparepartListViewModel>(list);
    // ASSERT stops the test if the optional is empty, since the next line dereferences it. The
    // list's Id was never set, so the optional must hold a null id: it has a value, and that value
    // is null.
    ASSERT_TRUE(listViewModel->SparepartListId().has_value());
    EXPECT_TRUE(listViewModel->SparepartListId()->isNull());
    EXPECT_EQ(listViewModel->Name(), QStringLiteral("Liste A"));

    auto part = std::make_shared<Models::Sparepart>();
    part->Id = QUuid::createUuid();
    part->SequentialNumber = 12;
    part->MaterialNumber = 815;
    part->Description = QStringLiteral("Dichtung");
    part->Dimension = QStringLiteral("20x3");
    part->Din = QStringLiteral("DIN 3770");
    part->Material = QStringLiteral("FKM");
    part->Drawing = QStringLiteral("Z-7");
    part->PartNumber = 4;
    part->Part = std::nullopt;
    part->Manufacturer = QStringLiteral("Hersteller");
    const auto row = Mapper.Map<Sparepart::SparepartViewModel>(part);
    EXPECT_EQ(row->SparepartId(), part->Id);
    // The three numbers differ (12, 815 and 4), so mixing up the sequential, material and part
    // number would be noticed.
    EXPECT_EQ(row->Index(), 12);
    EXPECT_EQ(row->MaterialNr(), 815);
    EXPECT_EQ(row->Description(), QStringLiteral("Dichtung"));
    EXPECT_EQ(row->Dimension(), QStringLiteral("20x3"));
    EXPECT_EQ(row->Din(), QStringLiteral("DIN 3770"));
    EXPECT_EQ(row->Material(), QStringLiteral("FKM"));
    EXPECT_EQ(row->Drawing(), QStringLiteral("Z-7"));
    EXPECT_EQ(row->PartNr(), 4);
    EXPECT_EQ(row->Part(), std::nullopt);
    EXPECT_EQ(row->Manufacturer(), QStringLiteral("Hersteller"));
    // Amounts belong to the result, not the part, so they are empty after mapping a part and are
    // filled in below.
    EXPECT_EQ(row->AmountFS(), std::nullopt);
    EXPECT_TRUE(row->SparepartResultId().isNull());
    row->SetAmountFS(3);
    row->SetAmountLS(1);
    row->SetChecklistResultId(QUuid::createUuid());
    const auto amounts = Mapper.Map<Models::SparepartResult>(row);
    // SparepartResultId was never set on the row, so the new record has a null id. The part's id
    // goes to SparepartId instead.
    EXPECT_TRUE(amounts->Id.isNull());
    EXPECT_EQ(amounts->SparepartId, part->Id);
    EXPECT_EQ(amounts->ChecklistResultId, row->ChecklistResultId());
    EXPECT_EQ(amounts->AmountFS, 3);
    EXPECT_EQ(amounts->AmountLS, 1);

    // Hardness options
    auto option = std::make_shared<Models::HardnessDropdownValue>();
    option->Id = QUuid::createUuid();
    option->ChecklistEntryId = QUuid::createUuid();
    option->LabelTranslationId = Text("HB");
    option->Site = 2;
    const auto optionViewModel = Mapper.Map<Measurement::HardnessDropdownViewModel>(option);
    EXPECT_EQ(optionViewModel->Id(), option->Id);
    EXPECT_EQ(optionViewModel->ChecklistEntryId(), option->ChecklistEntryId);
    EXPECT_EQ(optionViewModel->Label(), QStringLiteral("HB"));
}

TEST_F(MapperServiceTest, MeasurementPositionsAndValues)
{
    auto record = std::make_shared<Models::Measurement>();
    record->Id = QUuid::createUuid();
    record->ChecklistResultId = QUuid::createUuid();
    record->Position = 3;
    record->Value = QStringLiteral("52");
    const auto value = Mapper.Map<Measurement::MeasurementValueViewModel>(record);
    EXPECT_EQ(value->Id(), record->Id);
    EXPECT_EQ(value->ChecklistResultId(), record->ChecklistResultId);
    EXPECT_EQ(value->Index(), 3);
    EXPECT_EQ(value->Value(), QStringLiteral("52"));
    // The position makes the round trip unchanged: Position 3 becomes Index 3 and then Position 3
    // again, with no shift between counting from 0 and from 1.
    EXPECT_EQ(Mapper.Map<Models::Measurement>(value)->Position, 3);

    // Passed as an object, not a shared pointer, which Map accepts as well. Nothing is set on it,
    // so the record shows the defaults for a field that was left blank.
    Measurement::MeasurementValueViewModel empty;
    const auto stored = Mapper.Map<Models::Measurement>(empty);
    EXPECT_EQ(stored->Position, 0);
    EXPECT_EQ(stored->Value, QStringLiteral(""));
    // Qt's == treats a null and an empty QString as equal, so the line above would pass for
    // either. This one makes sure the stored text is empty but not null.
    EXPECT_FALSE(stored->Value.isNull());
}

TEST_F(MapperServiceTest, PressureTestsBothWaysAndAnUnknownMediumFails)
{
    auto record = std::make_shared<Models::Pressure>();
    record->Id = QUuid::createUuid();
    record->ChecklistResultId = QUuid::createUuid();
    record->Type = QStringLiteral("water");
    // 2.5 is exact in binary floating point, so the comparisons below can use plain equality.
    record->PressureValue = 2.5f;
    record->Time = 12;
    record->Temperature = std::nullopt;
    record->PressureDrop = true;
    record->PressureLeak = false;
    const auto viewModel = Mapper.Map<Pressure::PressureViewModel>(record);
    EXPECT_EQ(viewModel->Id(), record->Id);
    EXPECT_EQ(viewModel->ChecklistResultId(), record->ChecklistResultId);
    EXPECT_EQ(viewModel->Type(), PressureType::Water);
    EXPECT_EQ(viewModel->Value(), 2.5f);
    EXPECT_EQ(viewModel->Time(), 12);
    EXPECT_EQ(viewModel->Temperature(), std::nullopt);
    EXPECT_TRUE(viewModel->PressureDrop());
    EXPECT_FALSE(viewModel->PressureLeak());

    // Changed before mapping back, so the expected "air" proves the type is taken from the view
    // model and not kept from the "water" record.
    viewModel->SetType(PressureType::Air);
    const auto back = Mapper.Map<Models::Pressure>(viewModel);
    EXPECT_EQ(back->Type, QStringLiteral("air"));
    EXPECT_EQ(back->PressureValue, 2.5f);
    EXPECT_EQ(back->Time, 12);
    EXPECT_EQ(back->Temperature, std::nullopt);
    EXPECT_TRUE(back->PressureDrop);
    EXPECT_EQ(back->Id, record->Id);

    // One capital letter makes the code unknown. The exception of the static lookup comes out of
    // the whole conversion, so no view model with a guessed medium results.
    record->Type = QStringLiteral("Water");
    EXPECT_THROW((void)Mapper.Map<Pressure::PressureViewModel>(record), Lumivast::Common::System::NotImplementedException);
}

TEST_F(MapperServiceTest, LayerEntriesOptionsAndResultsTellNoLeftChoiceFromNoRightChoice)
{
    auto entry = std::make_shared<Models::LayerEntry>();
    entry->Id = QUuid::createUuid();
    entry->ChecklistEntryId = QUuid::createUuid();
    entry->LabelDropdownLeftTranslationId = Text("Links");
    entry->LabelDropdownRightTranslationId = Text("Rechts");
    entry->LabelInputLeft0TranslationId = Text("L0");
    entry->LabelInputLeft1TranslationId = Text("L1");
    entry->LabelInputLeft2TranslationId = Text("L2");
    entry->LabelInputRight0TranslationId = Text("R0");
    entry->LabelInputRight1TranslationId = Text("R1");
    entry->LabelInputRight2TranslationId = Text("R2");
    const auto layer = Mapper.Map<Layer::LayerViewModel>(entry);
    EXPECT_EQ(layer->LayerEntryId(), entry->Id);
    EXPECT_EQ(layer->ChecklistEntryId(), entry->ChecklistEntryId);
    // The extra parentheses are needed: the preprocessor would split the macro's arguments at the
    // commas inside the braces. Comparing both lists at once also pins the order, so exchanging,
    // say, L2 and R0 fails.
    EXPECT_EQ((QStringList{layer->LabelDropdownLeft(), layer->LabelDropdownRight(), layer->LabelInputLeft0(), layer->LabelInputLeft1(),
                           layer->LabelInputLeft2(), layer->LabelInputRight0(), layer->LabelInputRight1(), layer->LabelInputRight2()}),
              (QStringList{"Links", "Rechts", "L0", "L1", "L2", "R0", "R1", "R2"}));
    EXPECT_TRUE(layer->LayerResultId().isNull());
    EXPECT_EQ(layer->DropdownLeft()->Count(), 0);
    EXPECT_EQ(layer->SelectedDropdownTop(), nullptr);

    auto value = std::make_shared<Models::LayerDropdownValue>();
    value->Id = QUuid::createUuid();
    value->LayerEntryId = entry->Id;
    value->LabelTranslationId = Text("Chrom");
    value->HasRightSite = true;
    value->Site = 2;
    const auto option = Mapper.Map<Layer::LayerDropdownViewModel>(value);
    EXPECT_EQ(option->Id(), value->Id);
    EXPECT_EQ(option->LayerEntryId(), entry->Id);
    EXPECT_EQ(option->Label(), QStringLiteral("Chrom"));
    EXPECT_TRUE(option->HasRightSide());
    EXPECT_EQ(option->Side(), 2);

    layer->SetChecklistResultId(QUuid::createUuid());
    // Two values from opposite ends of the six inputs are set and the rest stay empty, so a value
    // landing in a neighbouring field is caught: ValueLeft1 must still have none.
    layer->SetValueLeft0(1.5);
    layer->SetValueRight2(0.25);
    auto result = Mapper.Map<Models::LayerResult>(layer);
    EXPECT_EQ(result->DropdownLeftId, std::optional<QUuid>(QUuid())); // the all-zero id, a value
    // With nothing selected, left and right differ: has_value() is true for the left id, which is
    // all zeros, and false for the right one. Code that reads the record must not take the left
    // id's presence as a choice.
    EXPECT_EQ(result->DropdownRightId, std::nullopt);
    EXPECT_EQ(result->ChecklistResultId, layer->ChecklistResultId());
    EXPECT_EQ(result->ValueLeft0, 1.5);
    EXPECT_EQ(result->ValueLeft1, std::nullopt);
    EXPECT_EQ(result->ValueRight2, 0.25);
    EXPECT_TRUE(result->Id.isNull());

    // The left option gets its own id, different from the one used for the right, so exchanged
    // sides would show.
    const auto left = std::make_shared<Layer::LayerDropdownViewModel>();
    left->SetId(QUuid::createUuid());
    layer->SetSelectedDropdownLeft(left);
    layer->SetSelectedDropdownRight(option);
    // Reuses the right option for the top; the left and right ids must not be disturbed by it.
    layer->SetSelectedDropdownTop(option);
    result = Mapper.Map<Models::LayerResult>(layer);
    EXPECT_EQ(result->DropdownLeftId, left->Id());
    EXPECT_EQ(result->DropdownRightId, option->Id());
}

TEST_F(MapperServiceTest, NoneFailsNamingTheArgumentAndAProjectionKeepsTheOrder)
{
    // A try block is used instead of EXPECT_THROW because the reported parameter name is checked
    // too. FAIL() leaves the test at once if nothing is thrown; an exception of another type
    // escapes the catch and fails the test as well.
    try {
        (void)Mapper.Map<MouldViewModel>(std::shared_ptr<Models::Mould>());
        FAIL() << "no error";
    } catch (const Lumivast::Common::System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("data"));
    }

    std::vector<std::shared_ptr<Models::Checklist>> checklists;
    // Deliberately unsorted, so a projection that sorted or reversed its input would not give C,
    // A, B.
    for (const char* name : {"C", "A", "B"}) {
        auto checklist = std::make_shared<Models::Checklist>();
        checklist->NameTranslationId = Text(name);
        checklists.push_back(checklist);
    }
    const auto projected = Mapper.ProjectTo<ChecklistViewModel>(checklists);
    QStringList names;
    for (const auto& checklist : projected)
        names << checklist->Name();
    EXPECT_EQ(names, (QStringList{"C", "A", "B"}));

    // Makes the input C, null, A, B. One null element fails the whole projection; it is neither
    // skipped nor turned into a null result.
    checklists.insert(checklists.begin() + 1, nullptr);
    EXPECT_THROW((void)Mapper.ProjectTo<ChecklistViewModel>(checklists), Lumivast::Common::System::ArgumentNullException);
    EXPECT_TRUE(Mapper.ProjectTo<ChecklistViewModel>(std::vector<std::shared_ptr<Models::Checklist>>()).empty());
}

// Shows which conversions depend on loaded texts: checklists and layer entries throw, while
// results and moulds do not need them.
TEST(MapperServiceTranslationTest, TranslatedConversionsFailUntilTheTranslationsAreLoadedOthersWork)
{
    // Declared before the mapper so that it is destroyed after it: the translation service inside
    // the mapper is built from db.Users.
    Ostrel_ServiceApp::Core::Tests::SignedInUserDatabase db;
    const MapperService mapper(std::make_shared<TranslationService>(db.Users));

    // The record has no translation id set, yet the conversion must still fail: texts that were
    // not loaded are an error, unlike a loaded table that lacks an id, which gives an empty text.
    auto checklist = std::make_shared<Models::Checklist>();
    try {
        (void)mapper.Map<ChecklistViewModel>(checklist);
        FAIL() << "no error";
    } catch (const Lumivast::Common::System::NullReferenceException& error) {
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(error.what(), "TranslationService.LoadTranslationsForCurrentLanguage() wurde nicht aufgerufen!");
    }
    EXPECT_THROW((void)mapper.Map<Layer::LayerViewModel>(std::make_shared<Models::LayerEntry>()),
                 Lumivast::Common::System::NullReferenceException);
    const auto result = mapper.Map<Models::ChecklistResult>(ChecklistResultViewModel::Create(QUuid(), QUuid()));
    // Asking for the language works before anything is loaded and gives the same default as having
    // no translation service at all.
    EXPECT_EQ(result->LanguageCode, QStringLiteral("de-DE"));
    EXPECT_NE(mapper.Map<MouldViewModel>(std::make_shared<Models::Mould>()), nullptr);
}
