#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core.Qml/TestPictures.h"
#include "tests/Ostrel_ServiceApp.Core/support/SeededPhotoViewModel.h"


#include "tests/support/AsyncTest.h"
#include "tests/support/QtPrinting.h"

#include <QImage>

using namespace Ostrel_ServiceApp::Core::Checklist::Presentation;
using namespace Ostrel_ServiceApp::Core::Shared::Services;
using namespace Ostrel_ServiceApp::Testing;
using Ostrel_ServiceApp::Core::Checklist::Presentation::Image::ChecklistImageViewModel;
using Lumivast::Testing::WaitFor;
using namespace Qt::StringLiterals;

namespace {

//! The strip and the photo page over the real provider of the seeded checklists; the visual
//! check's result holds three photos of different shapes.
class PhotoScreensTest : public PageFixture, protected Ostrel_ServiceApp::Core::Tests::SeededPhotoViewModel
{
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        Photos->AddBlob(Jpeg(QSize(400, 300), Qt::darkCyan), Seed.VisualResult->Id);
        Photos->AddBlob(Jpeg(QSize(300, 400), Qt::darkYellow), Seed.VisualResult->Id);
        Photos->AddBlob(Jpeg(QSize(640, 200), Qt::darkMagenta), Seed.VisualResult->Id);
        Open();
        Select(Seed.Visual->Id);
        ASSERT_EQ(ViewModel->Images().Count(), 3);
    }

    void Click(const QQuickItem* item) { QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(item)); }

};

} // namespace

TEST_F(PhotoScreensTest, TheStripShowsThePhotosFittedAddsThroughTheCameraAndOpensATappedPhoto)
{
    auto* strip = qobject_cast<QQuickItem*>(Load(u"Checklist/Presentation/Image/ChecklistImageView.qml"_s, ViewModel.get()));
    ASSERT_NE(strip, nullptr);
    strip->setSize(QSizeF(600, 120));
    strip->setPosition(QPointF(20, 20));
    Settle();
    auto* add = Find("addImageButton");
    auto* list = Find("imageList");
    ASSERT_TRUE(add && list);
    EXPECT_EQ(add->size(), QSizeF(50, 50));
    EXPECT_EQ(list->height(), 100);
    EXPECT_EQ(list->property("count").toInt(), 3);
    Shot(u"photo-strip"_s);

    // The add button stores the picked photo with the result; it shows first.
    Camera->Paths.push_back(u"/photos/new.jpg"_s);
    Click(add);
    Settle(200);
    ASSERT_EQ(Photos->Added.size(), 1);
    EXPECT_EQ(Photos->Added[0].second, Seed.VisualResult->Id);
    EXPECT_EQ(list->property("count").toInt(), 4);
    // The fake photo store keeps the picked path as the new photo's bytes, which is no picture:
    // that one cell, and only it, stays empty.
    EXPECT_EQ(warnings.size(), 1);
    if (warnings.size() == 1 && warnings[0].contains(u"Failed to get image from provider"_s))
        warnings.clear();

    // A tap on the second photo opens it; the list marks nothing.
    const auto second = ViewModel->Images()[1];
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, list->mapToScene(QPointF(105 + 50, 50)).toPoint());
    Settle();
    EXPECT_EQ(ViewModel->SelectedImage(), second);
    ASSERT_EQ(Navigator->Navigations.size(), 1U);
    EXPECT_EQ(Navigator->Navigations[0].Name, u"ChecklistImagePage"_s);
    EXPECT_EQ(list->property("currentIndex").toInt(), -1);
}

TEST_F(PhotoScreensTest, ThePhotoPageShowsThePhotoClosesOnTheBackdropAndDeletesWithoutClosingTwice)
{
    const auto second = ViewModel->Images()[1];
    WaitFor(ViewModel->ShowImageAsync(second));
    QObject* page = Load(u"Checklist/Presentation/Image/ChecklistImagePage.qml"_s, ViewModel.get());
    ASSERT_NE(page, nullptr);
    QMetaObject::invokeMethod(page, "open");
    Settle(200);
    auto* shown = Find("shownImage");
    auto* remove = Find("deleteImageButton");
    ASSERT_TRUE(shown && remove);
    EXPECT_EQ(shown->property("source").toUrl(), second->ImageUrl());
    EXPECT_EQ(shown->property("status").toInt(), 1); // Image.Ready
    // Fitted inside the margin of 200, the delete button below it.
    const QRectF photoArea = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
    EXPECT_GE(photoArea.left(), 200);
    EXPECT_GE(photoArea.top(), 200);
    EXPECT_GE(remove->mapToScene(QPointF(0, 0)).y(), photoArea.bottom());
    EXPECT_EQ(remove->height(), 50);
    Shot(u"photo-page"_s);

    // The backdrop closes the page; the photo stays.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 20));
    Settle();
    EXPECT_EQ(Navigator->GoBacks, 1);
    EXPECT_EQ(ViewModel->SelectedImage(), nullptr);
    EXPECT_TRUE(Photos->Removed.isEmpty());
    delete page;
    this->page = nullptr;

    // A new page for the next opening; its delete removes the photo and closes once.
    WaitFor(ViewModel->ShowImageAsync(second));
    page = Load(u"Checklist/Presentation/Image/ChecklistImagePage.qml"_s, ViewModel.get());
    ASSERT_NE(page, nullptr);
    QMetaObject::invokeMethod(page, "open");
    Settle(200);
    Click(Find("deleteImageButton"));
    Settle(200);
    EXPECT_EQ(Photos->Removed, QList<QUuid>{second->Blob()->Id});
    EXPECT_EQ(ViewModel->Images().Count(), 2);
    EXPECT_EQ(Navigator->GoBacks, 2);
    EXPECT_TRUE(Crashes->Exceptions().isEmpty());
}
