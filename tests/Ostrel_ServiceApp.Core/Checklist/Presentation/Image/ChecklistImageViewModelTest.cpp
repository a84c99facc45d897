#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Services/FakeChecklistImageService.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeMediaPicker.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/SeededChecklists.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectChecklistEntryEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Mapping/MapperService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UiDispatcher.h"

#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using namespace Ostrel_ServiceApp::Core::Shared::Services;
using Ostrel_ServiceApp::Core::Checklist::Presentation::Image::ChecklistImageViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel;
using Ostrel_ServiceApp::Core::Shared::Events::SelectChecklistEntryEvent;
using Ostrel_ServiceApp::Core::Tests::FakeChecklistImageService;
using Ostrel_ServiceApp::Testing::FakeMediaPicker;
using Ostrel_ServiceApp::Testing::FakeNavigator;
using Ostrel_ServiceApp::Testing::RecordingCrashReporter;
using Lumivast::Testing::WaitFor;
using namespace Qt::StringLiterals;

namespace {

class ChecklistImageViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* bytes : {"A", "B", "C"})
            Photos->AddBlob(bytes, Seed.VisualResult->Id);
        WaitFor(Provider->InitChecklistProviderForMould(Mapper->Map<MouldViewModel>(*Seed.MouldRow)));
    }

    std::shared_ptr<ChecklistEntryViewModel> EntryFor(const QUuid& id) const
    {
        for (const auto& checklist : Provider->Checklist())
            for (const auto& entry : *checklist->Entries())
                if (entry->Id() == id)
                    return entry;
        ADD_FAILURE() << "no entry " << id.toString().toStdString();
        return nullptr;
    }
    void Select(const QUuid& entryId) { Events->Publish<SelectChecklistEntryEvent>(EntryFor(entryId)); }

    //! The bytes of the shown photos in their order.
    QStringList Shown() const
    {
        QStringList shown;
        for (const auto& image : ViewModel->Images())
            shown << QString::fromUtf8(Photos->Files.value(image->Blob()->Id));
        return shown;
    }
    static void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    }

    Ostrel_ServiceApp::Core::Tests::SeededChecklists Seed;
    std::shared_ptr<FakeChecklistImageService> Photos = std::make_shared<FakeChecklistImageService>();
    std::shared_ptr<Mapping::MapperService> Mapper = std::make_shared<Mapping::MapperService>(Seed.Translations);
    std::shared_ptr<ChecklistProvider> Provider = std::make_shared<ChecklistProvider>(
        Seed.Checklists, Mapper, Photos, Seed.Spareparts, Seed.ErosionLabels, Seed.Measurements, Seed.Layers, Seed.Pressures);
    std::shared_ptr<FakeNavigator> Navigator = std::make_shared<FakeNavigator>();
    std::shared_ptr<Lumivast::Framework::Events::EventAggregator> Events =
        std::make_shared<Lumivast::Framework::Events::EventAggregator>();
    std::shared_ptr<FakeMediaPicker> Camera = std::make_shared<FakeMediaPicker>();
    std::shared_ptr<RecordingCrashReporter> Crashes = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<ChecklistImageViewModel> ViewModel =
        ChecklistImageViewModel::Create(Navigator, Seed.Db.Users, Mapper, Events, Provider, Camera, Crashes,
                                        std::make_shared<UiDispatcher>());
};

} // namespace

TEST_F(ChecklistImageViewModelTest, TheSelectedEntrysPhotosShowNewestFirstAndAnEntryWithoutResultShowsNone)
{
    Select(Seed.Visual->Id);
    EXPECT_EQ(ViewModel->SelectedChecklistResult(), EntryFor(Seed.Visual->Id)->Result());
    EXPECT_EQ(Shown(), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
    // The result's own list keeps its order.
    EXPECT_EQ(QString::fromUtf8(Photos->Files.value((*ViewModel->SelectedChecklistResult()->Images())[0]->Blob()->Id)),
              u"A"_s);

    // Every photo object has its own picture address.
    EXPECT_NE(ViewModel->Images()[0]->ImageUrl(), ViewModel->Images()[1]->ImageUrl());
    EXPECT_TRUE(ViewModel->Images()[0]->ImageUrl().toString().startsWith(u"image://checklistimages/"_s));

    // An entry whose result has no photos, then no entry at all.
    Select(Seed.Parts->Id);
    EXPECT_EQ(ViewModel->Images().Count(), 0);
    Select(Seed.Visual->Id);
    Events->Publish<SelectChecklistEntryEvent>(nullptr);
    EXPECT_EQ(ViewModel->SelectedChecklistResult(), nullptr);
    EXPECT_EQ(ViewModel->Images().Count(), 0);
}

TEST_F(ChecklistImageViewModelTest, APhotoGoesToTheResultTheAddStartedFromAndShowsFirst)
{
    Select(Seed.Visual->Id);
    Camera->Hold = true;
    Camera->Paths.push_back(u"/photos/new.jpg"_s);
    ViewModel->AddImageCommand()->execute();
    Settle();
    // A second tap while the camera is open does nothing; another entry gets selected meanwhile.
    ViewModel->AddImageCommand()->execute();
    Select(Seed.Parts->Id);
    Camera->Release();
    Settle();

    EXPECT_EQ(Camera->Captures, 1);
    ASSERT_EQ(Photos->Added.size(), 1);
    EXPECT_EQ(Photos->Added[0], qMakePair(u"/photos/new.jpg"_s, Seed.VisualResult->Id));
    EXPECT_EQ(EntryFor(Seed.Visual->Id)->Result()->Images()->Count(), 4);
    // The strip follows the current selection (the spare parts, without photos) ...
    EXPECT_EQ(ViewModel->Images().Count(), 0);
    // ... and shows the new photo first once the visual check is selected again.
    Select(Seed.Visual->Id);
    EXPECT_EQ(Shown(), (QStringList{u"/photos/new.jpg"_s, u"C"_s, u"B"_s, u"A"_s}));
    EXPECT_TRUE(Crashes->Exceptions().isEmpty());
}

TEST_F(ChecklistImageViewModelTest, CancelFailureAndAnUnstoredResultStoreNothing)
{
    struct Case
    {
        const char* Name;
        std::optional<QString> Path;
        bool Fail;
        bool UnstoredResult;
        int Captures;
        int Reports;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false, false, 1, 0},
        {"blank path", u"   "_s, false, false, 1, 0},
        {"camera fails", u"/photos/never.jpg"_s, true, false, 1, 1},
        {"result never stored", u"/photos/never.jpg"_s, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Select(Seed.Visual->Id);
        const auto unstored = std::make_shared<ChecklistResultViewModel>();
        if (c.UnstoredResult)
            ViewModel->SetSelectedChecklistResult(unstored);
        const int capturesBefore = Camera->Captures;
        const auto reportsBefore = Crashes->Exceptions().size();
        Camera->Paths = {c.Path};
        Camera->Fail = c.Fail;
        WaitFor(ViewModel->AddImageCommand()->ExecuteAsync());

        EXPECT_EQ(Camera->Captures - capturesBefore, c.Captures);
        EXPECT_EQ(Crashes->Exceptions().size() - reportsBefore, c.Reports);
        EXPECT_TRUE(Photos->Added.isEmpty());
        if (!c.UnstoredResult) {
            EXPECT_EQ(Shown(), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
        }
    }
    EXPECT_TRUE(Crashes->Exceptions().value(0).endsWith(u"camera unavailable"_s)) << Crashes->Exceptions().value(0).toStdString();
    // The command works again after the failure.
    Camera->Fail = false;
    Select(Seed.Visual->Id);
    Camera->Paths = {u"/photos/later.jpg"_s};
    WaitFor(ViewModel->AddImageCommand()->ExecuteAsync());
    EXPECT_EQ(Shown().value(0), u"/photos/later.jpg"_s);
}

TEST_F(ChecklistImageViewModelTest, ShowingClosingAndRemovingAPhoto)
{
    Select(Seed.Visual->Id);
    const auto second = ViewModel->Images()[1];
    WaitFor(ViewModel->ShowImageAsync(second));
    EXPECT_EQ(ViewModel->SelectedImage(), second);
    ASSERT_EQ(Navigator->Navigations.size(), 1U);
    EXPECT_EQ(Navigator->Navigations[0].Name, u"ChecklistImagePage"_s);

    WaitFor(ViewModel->CloseImageCommand()->ExecuteAsync());
    EXPECT_EQ(ViewModel->SelectedImage(), nullptr);
    EXPECT_EQ(Navigator->GoBacks, 1);
    EXPECT_EQ(Photos->Photos.value(Seed.VisualResult->Id).size(), 3);

    // Removing the shown photo: at once, reloaded, closed.
    const QUuid removedId = second->Blob()->Id;
    WaitFor(ViewModel->ShowImageAsync(second));
    WaitFor(ViewModel->RemoveImageAsync(ViewModel->SelectedImage()));
    Settle();
    EXPECT_EQ(Photos->Removed, QList<QUuid>{removedId});
    EXPECT_EQ(Shown(), (QStringList{u"C"_s, u"A"_s}));
    EXPECT_EQ(ViewModel->SelectedImage(), nullptr);
    EXPECT_EQ(Navigator->GoBacks, 2);

    // Without a result the removal does nothing and the page stays open.
    WaitFor(ViewModel->ShowImageAsync(ViewModel->Images()[0]));
    Events->Publish<SelectChecklistEntryEvent>(nullptr);
    WaitFor(ViewModel->RemoveImageAsync(ViewModel->SelectedImage()));
    Settle();
    EXPECT_EQ(Photos->Removed.size(), 1);
    EXPECT_NE(ViewModel->SelectedImage(), nullptr);
    EXPECT_EQ(Navigator->GoBacks, 2);
}
