/*
 * Drives the application through its user interface: sign in, synchronise, open a mould, add a
 * photo, view it large and delete it. Each step taps an item by its object name and waits for the
 * result, because the interface changes asynchronously. The strip on screen and the view model
 * behind it are checked side by side.
 */
#include "tests/Ostrel_ServiceApp.EndToEnd/support/EndToEndTest.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"

#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"

#include <QTest>

namespace {

using namespace Ostrel_ServiceApp;
using Testing::SpinUntil;

using PhotosTest = EndToEnd::EndToEndTest;

} // namespace

TEST_F(PhotosTest, ThePhotoPickedForAnEntryShowsInTheStripOpensLargeAndIsDeleted)
{
    // Written before the application starts, so the file exists when the file dialog is asked for
    // it.
    const QString photo = WritePhoto(QStringLiteral("Kupferplatte.jpg"), QColor(200, 120, 40));

    StartAtSignIn();
    SignIn();
    SynchroniseFromSyncPage();
    Tap(QStringLiteral("closeButton"));
    ASSERT_TRUE(SpinUntil([&] { return Shows("dashboardPage"); }, 10000));
    Tap(QStringLiteral("mouldRow_OS-01001"));
    Tap(QStringLiteral("switchViewsButton"));

    // The first entry of the mould's first checklist is selected, with its result.
    const auto& photos = app->GetChecklistImageViewModel();
    // The selection arrives some time after the tap. The result is dereferenced further down, so
    // the test must not go on while it is null.
    ASSERT_TRUE(SpinUntil([&] { return photos->SelectedChecklistResult() != nullptr; }, 10000));
    QQuickItem* strip = WaitFor(QStringLiteral("imageList"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(RowCount(strip), 0);
    Shot(QStringLiteral("photos-1-entry-without-photos"));

    Tap(QStringLiteral("addImageButton"));
    Shot(QStringLiteral("photos-2-file-dialog"));
    PickInFileDialog(photo);
    ASSERT_TRUE(SpinUntil([&] { return RowCount(strip) == 1; }, 10000));
    Shot(QStringLiteral("photos-3-photo-in-strip"));
    // The photo is kept as a blob of the result the add started from.
    ASSERT_EQ(photos->SelectedChecklistResult()->Images()->Count(), 1);

    Tap(RowOf(strip, 0));
    QQuickItem* shown = WaitFor(QStringLiteral("shownImage"));
    ASSERT_NE(shown, nullptr) << "the photo page does not open";
    // The item can exist before its picture has loaded, so finding it is not enough; the test also
    // waits for its status to become 1.
    ASSERT_TRUE(SpinUntil([&] { return shown->property("status").toInt() == 1; }, 5000)) << "the photo is not drawn";
    Shot(QStringLiteral("photos-4-photo-page"));

    Tap(QStringLiteral("deleteImageButton"));
    // Waits for both effects of the delete, the empty strip and the closed photo page, since
    // either may come first.
    ASSERT_TRUE(SpinUntil([&] { return RowCount(strip) == 0 && !Find(QStringLiteral("shownImage")); }, 10000))
        << "the photo is still shown";
    Shot(QStringLiteral("photos-5-strip-empty"));
    // The strip could be empty while the result still held the photo, so the model is checked as
    // well.
    EXPECT_EQ(photos->SelectedChecklistResult()->Images()->Count(), 0);
}
