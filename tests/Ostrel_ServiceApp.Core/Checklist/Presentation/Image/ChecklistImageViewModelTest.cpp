#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"

#include "tests/Ostrel_ServiceApp.Core/support/SeededPhotoViewModel.h"

#include "tests/support/QtPrinting.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using namespace Ostrel_ServiceApp::Core::Shared::Services;
using Ostrel_ServiceApp::Core::Checklist::Presentation::Image::ChecklistImageViewModel;
using Ostrel_ServiceApp::Core::Shared::Events::SelectChecklistEntryEvent;
using Lumivast::Testing::WaitFor;
using namespace Qt::StringLiterals;

namespace {

// The protected base supplies the seeded checklist, the recording services and the view model, so
// test bodies can use them directly.
class ChecklistImageViewModelTest : public ::testing::Test, protected Ostrel_ServiceApp::Core::Tests::SeededPhotoViewModel
{
protected:
    void SetUp() override
    {
        // The order matters: A is the oldest photo and C the newest, and the tests expect C, B, A
        // in the strip.
        for (const char* bytes : {"A", "B", "C"})
            Photos->AddBlob(bytes, Seed.VisualResult->Id);
        Open();
    }

    //! The bytes of the shown photos in their order.
    QStringList Shown() const
    {
        QStringList shown;
        for (const auto& image : ViewModel->Images())
            shown << QString::fromUtf8(Photos->Files.value(image->Blob()->Id));
        return shown;
    }
    // Gives work started without an awaitable time to run: 20 rounds with a 2 ms sleep, so at
    // least 40 ms. It waits for no condition, which also suits checks that nothing further
    // happens.
    static void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    }
};

} // namespace

// Newest first applies to the strip alone. The result's own list still begins with A, so reversing
// must not touch the shared list.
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
    // A null entry in the event means that nothing is selected; both the result and the strip have
    // to be emptied.
    Events->Publish<SelectChecklistEntryEvent>(nullptr);
    EXPECT_EQ(ViewModel->SelectedChecklistResult(), nullptr);
    EXPECT_EQ(ViewModel->Images().Count(), 0);
}

TEST_F(ChecklistImageViewModelTest, APhotoGoesToTheResultTheAddStartedFromAndShowsFirst)
{
    Select(Seed.Visual->Id);
    // Keeps the capture pending until Release(), so the test can act while the camera is open.
    // That is also why the command is started with execute(): waiting for it here would not end.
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
    // Spare parts are selected when the camera returns, yet the photo is stored under the visual
    // result. The target is therefore fixed when the add starts, not when the path arrives.
    EXPECT_EQ(Photos->Added[0], qMakePair(u"/photos/new.jpg"_s, Seed.VisualResult->Id));
    // Three seeded photos plus the new one.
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
        // Captures and Reports are increases per row, since the camera and crash counters keep
        // growing through the loop. The unstored row expects 0 captures although a path is ready:
        // without a stored result the camera is not even opened.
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
        // Selecting again brings back the stored result and its three photos, undoing whatever the
        // previous row changed.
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
        // In the unstored row the strip belongs to the replacement result, so the seeded photos
        // are not expected there.
        if (!c.UnstoredResult) {
            EXPECT_EQ(Shown(), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
        }
    }
    // The failing camera row is the one that reports, so its message is the first. value(0) gives
    // an empty string for an empty list, which fails the check without an out-of-range access.
    EXPECT_TRUE(Crashes->Exceptions().value(0).endsWith(u"camera unavailable"_s)) << Crashes->Exceptions().value(0).toStdString();
    // The command works again after the failure.
    Camera->Fail = false;
    // The last row left the unstored result selected, and an add would do nothing with it.
    Select(Seed.Visual->Id);
    Camera->Paths = {u"/photos/later.jpg"_s};
    WaitFor(ViewModel->AddImageCommand()->ExecuteAsync());
    EXPECT_EQ(Shown().value(0), u"/photos/later.jpg"_s);
}

// A storage failure comes after a successful capture and is shown as a toast. Comparing the whole
// list proves there is exactly one, and the strip stays as it was.
TEST_F(ChecklistImageViewModelTest, APhotoThatCannotBeStoredIsToldToTheTechnicianOnce)
{
    Select(Seed.Visual->Id);
    Photos->FailAdds = true;
    Camera->Paths = {u"/photos/new.jpg"_s};
    WaitFor(ViewModel->AddImageCommand()->ExecuteAsync());
    EXPECT_EQ(Toasts->Toasts, QStringList{u"Fehler|disk full"_s});
    EXPECT_EQ(Shown(), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
}

TEST_F(ChecklistImageViewModelTest, ShowingClosingAndRemovingAPhoto)
{
    Select(Seed.Visual->Id);
    // Index 1 is B in the order C, B, A. The copy keeps the photo object available after the strip
    // has dropped it.
    const auto second = ViewModel->Images()[1];
    WaitFor(ViewModel->ShowImageAsync(second));
    EXPECT_EQ(ViewModel->SelectedImage(), second);
    ASSERT_EQ(Navigator->Navigations.size(), 1U);
    EXPECT_EQ(Navigator->Navigations[0].Name, u"ChecklistImagePage"_s);

    WaitFor(ViewModel->CloseImageCommand()->ExecuteAsync());
    EXPECT_EQ(ViewModel->SelectedImage(), nullptr);
    EXPECT_EQ(Navigator->GoBacks, 1);
    // Closing the page leaves the stored photos alone; it clears the selected image and goes back
    // once.
    EXPECT_EQ(Photos->Photos.value(Seed.VisualResult->Id).size(), 3);

    // Removing the shown photo: at once, reloaded, closed.
    const QUuid removedId = second->Blob()->Id;
    WaitFor(ViewModel->ShowImageAsync(second));
    WaitFor(ViewModel->RemoveImageAsync(ViewModel->SelectedImage()));
    Settle();
    EXPECT_EQ(Photos->Removed, QList<QUuid>{removedId});
    EXPECT_EQ(Shown(), (QStringList{u"C"_s, u"A"_s}));
    EXPECT_EQ(ViewModel->SelectedImage(), nullptr);
    // The count is cumulative: one step back from closing earlier and one from this removal.
    EXPECT_EQ(Navigator->GoBacks, 2);

    // Without a result the removal does nothing and the page stays open.
    WaitFor(ViewModel->ShowImageAsync(ViewModel->Images()[0]));
    // Clears the result while the photo page is open. The photo is still selected but there is no
    // result to remove it from, so the removal count stays at 1 and there is no further step back.
    Events->Publish<SelectChecklistEntryEvent>(nullptr);
    WaitFor(ViewModel->RemoveImageAsync(ViewModel->SelectedImage()));
    Settle();
    EXPECT_EQ(Photos->Removed.size(), 1);
    EXPECT_NE(ViewModel->SelectedImage(), nullptr);
    EXPECT_EQ(Navigator->GoBacks, 2);
}
