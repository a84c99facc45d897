#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Erosion/ErosionLabelViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Measurement/HardnessDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Pressure/PressureViewModel.h"

#include "tests/support/QtPrinting.h"

#include "tests/Ostrel_ServiceApp.Core/support/RecordingChecklistProvider.h"
#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using Ostrel_ServiceApp::Core::Shared::Enums::PressureType;
using Ostrel_ServiceApp::Core::Tests::RecordingChecklistProvider;
using Ostrel_ServiceApp::Testing::SpinUntil;

namespace {

std::shared_ptr<Layer::LayerDropdownViewModel> Option(int side, bool hasRightSide = false)
{
    auto option = std::make_shared<Layer::LayerDropdownViewModel>();
    option->SetId(QUuid::createUuid());
    option->SetSide(side);
    option->SetHasRightSide(hasRightSide);
    return option;
}

void Wait(QCoro::Task<> task) { QCoro::waitFor(task); }

//! Whether the save fails; the failure is caught inside a coroutine, so the wait always ends.
bool Fails(QCoro::Task<> task)
{
    bool failed = false;
    const auto probe = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            failed = true;
        }
    };
    QCoro::Task<> probing = probe();
    QCoro::waitFor(probing);
    return failed;
}

} // namespace

// Each kind view model skips its save while what it belongs to is not known yet, and saves
// nothing before the provider switched saving on.
TEST(EntryTypeSavingTest, SavesAreSkippedUntilTheRecordCanBelongSomewhere)
{
    const auto provider = std::make_shared<RecordingChecklistProvider>();
    const QUuid resultId = QUuid::createUuid();

    struct Case
    {
        const char* Name;
        std::function<void(QObject&)> Prepare; // leaves the view model short of one id or choice
        std::function<QCoro::Task<>(QObject&)> Save;
        std::function<std::shared_ptr<QObject>()> Make;
    };
    const QList<Case> cases = {
        {"pressure without result", [](QObject&) {},
         [](QObject& vm) { return static_cast<Pressure::PressureViewModel&>(vm).CreatePressureResult(); },
         [] { return std::make_shared<Pressure::PressureViewModel>(); }},
        {"layer without result",
         [](QObject& vm) { static_cast<Layer::LayerViewModel&>(vm).SetSelectedDropdownLeft(Option(0)); },
         [](QObject& vm) { return static_cast<Layer::LayerViewModel&>(vm).CreateOrUpdateLayerResult(); },
         [] { return std::make_shared<Layer::LayerViewModel>(); }},
        {"layer without left choice",
         [resultId](QObject& vm) {
             auto& layer = static_cast<Layer::LayerViewModel&>(vm);
             layer.SetChecklistResultId(resultId);
             layer.SetValueLeft0(2.5);
             layer.SetSelectedDropdownRight(Option(1));
         },
         [](QObject& vm) { return static_cast<Layer::LayerViewModel&>(vm).CreateOrUpdateLayerResult(); },
         [] { return std::make_shared<Layer::LayerViewModel>(); }},
        {"erosion line without label",
         [resultId](QObject& vm) { static_cast<Erosion::ErosionLabelViewModel&>(vm).SetChecklistResultId(resultId); },
         [](QObject& vm) { return static_cast<Erosion::ErosionLabelViewModel&>(vm).CreateErosionResult(); },
         [] { return std::make_shared<Erosion::ErosionLabelViewModel>(); }},
        {"erosion line without result",
         [](QObject& vm) { static_cast<Erosion::ErosionLabelViewModel&>(vm).SetErosionLabelId(QUuid::createUuid()); },
         [](QObject& vm) { return static_cast<Erosion::ErosionLabelViewModel&>(vm).CreateErosionResult(); },
         [] { return std::make_shared<Erosion::ErosionLabelViewModel>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        provider->Writes.clear();
        const std::shared_ptr<QObject> vm = c.Make();
        c.Prepare(*vm);
        Wait(c.Save(*vm));
        EXPECT_TRUE(provider->Writes.isEmpty());
    }

    // Filling a view model before saving is switched on writes nothing, however much it changes.
    Pressure::PressureViewModel pressure;
    pressure.SetChecklistResultId(resultId);
    pressure.SetType(PressureType::Water);
    pressure.SetValue(2.5F);
    Wait(pressure.WhenSaved());
    EXPECT_TRUE(provider->Writes.isEmpty());
    pressure.EnableAutoSave(provider);
    pressure.SetPressureDrop(true);
    Wait(pressure.WhenSaved());
    ASSERT_EQ(provider->Writes.size(), 1);
    EXPECT_EQ(provider->Writes[0].Values.value(QStringLiteral("Type")).toInt(), 1);
}

// The hardness choice is stored only for a stored result and a chosen option; a failed store is
// reported once through the view model.
TEST(EntryTypeSavingTest, AHardnessChoiceIsStoredOnlyWithAResultAndAnOption)
{
    const auto provider = std::make_shared<RecordingChecklistProvider>();
    MeasurementViewModel measurement(provider);
    QStringList failures;
    QObject::connect(&measurement, &MeasurementViewModel::saveFailed, [&](const QString& message) { failures << message; });
    Wait(measurement.UpdateHardnessDropdownId());
    measurement.SetChecklistResultId(QUuid::createUuid());
    Wait(measurement.UpdateHardnessDropdownId());
    EXPECT_EQ(provider->HardnessUpdates, 0);

    auto option = std::make_shared<Measurement::HardnessDropdownViewModel>();
    option->SetId(QUuid::createUuid());
    measurement.SetSelectedDropdown(option);
    ASSERT_TRUE(SpinUntil([&] { return provider->HardnessUpdates == 1; }));

    provider->FailSaves = true;
    auto other = std::make_shared<Measurement::HardnessDropdownViewModel>();
    other->SetId(QUuid::createUuid());
    measurement.SetSelectedDropdown(other);
    ASSERT_TRUE(SpinUntil([&] { return failures.size() == 1; }));
    EXPECT_EQ(failures[0], QStringLiteral("disk full"));
    EXPECT_EQ(provider->HardnessUpdates, 2);
}

// A burst of changes while the first save is still in flight gives one insert and one update
// that carries the latest values; the update goes to the record the insert created.
TEST(EntryTypeSavingTest, ChangesDuringASaveGiveOneInsertAndOneUpdateWithTheLatestValues)
{
    const auto provider = std::make_shared<RecordingChecklistProvider>();
    provider->HoldSaves = true;

    Layer::LayerViewModel layer;
    layer.SetChecklistResultId(QUuid::createUuid());
    const auto left = Option(0);
    layer.SetSelectedDropdownLeft(left);
    layer.EnableAutoSave(provider);

    layer.SetValueLeft0(1.0);
    layer.SetValueLeft0(2.0);
    layer.SetValueLeft0(3.25);
    ASSERT_EQ(provider->Writes.size(), 1);
    EXPECT_TRUE(provider->Writes[0].Id.isNull());
    EXPECT_EQ(provider->Writes[0].Values.value(QStringLiteral("ValueLeft0")).toDouble(), 1.0);

    provider->Release();
    ASSERT_TRUE(SpinUntil([&] { return provider->HeldCount() == 1; }));
    ASSERT_EQ(provider->Writes.size(), 2);
    EXPECT_FALSE(provider->Writes[1].Id.isNull());
    EXPECT_EQ(provider->Writes[1].Id, layer.LayerResultId());
    EXPECT_EQ(provider->Writes[1].Values.value(QStringLiteral("ValueLeft0")).toDouble(), 3.25);
    EXPECT_EQ(provider->Writes[1].Values.value(QStringLiteral("DropdownLeftId")).toUuid(), left->Id());
    EXPECT_FALSE(provider->Writes[1].Values.value(QStringLiteral("DropdownRightId")).isValid());
    provider->Release();
    Wait(layer.WhenSaved());
    EXPECT_EQ(provider->Writes.size(), 2);
    const QUuid stored = layer.LayerResultId();

    // The same for a pressure test and an erosion line: the later save updates the first record.
    Pressure::PressureViewModel pressure;
    pressure.SetChecklistResultId(QUuid::createUuid());
    pressure.EnableAutoSave(provider);
    pressure.FlipType();
    pressure.SetTime(12);
    provider->Release();
    ASSERT_TRUE(SpinUntil([&] { return provider->HeldCount() == 1; }));
    provider->Release();
    Wait(pressure.WhenSaved());
    ASSERT_EQ(provider->Writes.size(), 4);
    EXPECT_TRUE(provider->Writes[2].Id.isNull());
    EXPECT_EQ(provider->Writes[3].Id, pressure.Id());
    EXPECT_EQ(provider->Writes[3].Values.value(QStringLiteral("Time")).toInt(), 12);
    EXPECT_EQ(provider->Writes[3].Values.value(QStringLiteral("Type")).toInt(), 1);

    Erosion::ErosionLabelViewModel line;
    line.SetErosionLabelId(QUuid::createUuid());
    line.SetChecklistResultId(QUuid::createUuid());
    line.EnableAutoSave(provider);
    line.SetIsDone(true);
    line.SetIsDone(false);
    provider->Release();
    ASSERT_TRUE(SpinUntil([&] { return provider->HeldCount() == 1; }));
    provider->Release();
    Wait(line.WhenSaved());
    ASSERT_EQ(provider->Writes.size(), 6);
    EXPECT_EQ(provider->Writes[5].Id, line.ErosionResultId());
    EXPECT_FALSE(provider->Writes[5].Values.value(QStringLiteral("IsDone")).toBool());
    EXPECT_EQ(layer.LayerResultId(), stored);
}

// A failed save leaves the id as it was and fails the awaited save; the next change saves again.
TEST(EntryTypeSavingTest, AFailedSaveKeepsTheIdAndTheNextChangeSavesAgain)
{
    const auto provider = std::make_shared<RecordingChecklistProvider>();
    provider->FailSaves = true;
    Pressure::PressureViewModel pressure;
    pressure.SetChecklistResultId(QUuid::createUuid());
    pressure.EnableAutoSave(provider);

    EXPECT_TRUE(Fails(pressure.CreatePressureResult()));
    EXPECT_TRUE(pressure.Id().isNull());

    provider->FailSaves = false;
    pressure.SetPressureLeak(true);
    Wait(pressure.WhenSaved());
    ASSERT_EQ(provider->Writes.size(), 2);
    EXPECT_FALSE(pressure.Id().isNull());

    // A view model whose provider has gone fails its save instead of pretending to have stored.
    Pressure::PressureViewModel orphan;
    orphan.SetChecklistResultId(QUuid::createUuid());
    orphan.EnableAutoSave(std::weak_ptr<Ostrel_ServiceApp::Core::Shared::Services::IChecklistProvider>());
    EXPECT_TRUE(Fails(orphan.CreatePressureResult()));
}

// The medium flips from air to water and from anything else back to air.
TEST(EntryTypeSavingTest, FlippingTheMediumAlternates)
{
    Pressure::PressureViewModel pressure;
    pressure.FlipType();
    EXPECT_EQ(pressure.Type(), PressureType::Water);
    pressure.FlipType();
    EXPECT_EQ(pressure.Type(), PressureType::Air);
    pressure.SetType(static_cast<PressureType>(7));
    pressure.FlipType();
    EXPECT_EQ(pressure.Type(), PressureType::Air);
}

// A view model that goes away while its save is in flight: the save completes into nothing, and
// the change made meanwhile is not written for a view model that no longer exists.
TEST(EntryTypeSavingTest, AViewModelThatGoesDuringItsSaveStoresNothingMore)
{
    const auto provider = std::make_shared<RecordingChecklistProvider>();
    provider->HoldSaves = true;
    auto pressure = std::make_unique<Pressure::PressureViewModel>();
    pressure->SetChecklistResultId(QUuid::createUuid());
    pressure->EnableAutoSave(provider);
    pressure->SetTime(5);
    pressure->SetTime(6); // folded into the running round
    ASSERT_EQ(provider->Writes.size(), 1);

    pressure.reset();
    provider->Release();
    ASSERT_TRUE(SpinUntil([&] { return provider->HeldCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(provider->Writes.size(), 1);
}
