/*
 * Shows the error popup with a message handed over as a navigation parameter and tries the ways to
 * dismiss it. A close request is read from the fake navigator's GoBacks counter: a click outside
 * must leave it alone, while Escape and the button each add one.
 */
#include "Ostrel_ServiceApp.Core/Error/Presentation/ErrorPopupViewModel.h"

#include "tests/Ostrel_ServiceApp.Core.Qml/PageFixture.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/support/QtPrinting.h"

using Ostrel_ServiceApp::Core::Error::Presentation::ErrorPopupViewModel;
using namespace Ostrel_ServiceApp::Testing;

TEST_F(PageFixture, TheErrorPopupShowsItsTextStaysOnATapOutsideAndClosesThroughItsCommand)
{
    const auto navigator = std::make_shared<FakeNavigator>();
    ErrorPopupViewModel vm(navigator);
    vm.OnNavigatedTo({{QStringLiteral("ErrorMessage"), QStringLiteral("Die Prüfliste konnte nicht geladen werden.")}});
    QObject* popup = Load(QStringLiteral("Error/Presentation/ErrorPopup.qml"), &vm);
    ASSERT_NE(popup, nullptr);
    // Load creates and parents the popup but does not open it; the longer wait leaves time for an
    // opening transition.
    QMetaObject::invokeMethod(popup, "open");
    Settle(600);
    EXPECT_TRUE(popup->property("visible").toBool());
    EXPECT_TRUE(popup->property("modal").toBool());
    auto* text = popup->findChild<QQuickItem*>(QStringLiteral("errorMessageLabel"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Die Prüfliste konnte nicht geladen werden."));
    Shot(QStringLiteral("error-popup"));

    // A point near the window's top left corner, away from the popup.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 20));
    Settle(400);
    EXPECT_TRUE(popup->property("visible").toBool());
    EXPECT_EQ(navigator->GoBacks, 0);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(navigator->GoBacks, 1);
    auto* close = popup->findChild<QQuickItem*>(QStringLiteral("closeButton"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, CentreOf(close));
    Settle();
    // The counter is cumulative: Escape made it 1, the button makes it 2.
    EXPECT_EQ(navigator->GoBacks, 2);
}
