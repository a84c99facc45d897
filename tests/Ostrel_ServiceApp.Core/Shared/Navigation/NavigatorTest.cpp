/*
 * Drives a Navigator over a PageRegistry and a recording page host, and checks what each
 * navigation reports, which pages stay shown and what the view models are told. The fixture
 * registers a page that gets a new view model per navigation, a page that shares one view model,
 * and a popup without any. NavigateTo blocks until the asynchronous navigation has finished, so a
 * test can check its effects on the next line. A last test covers the registry alone.
 */
#include "Ostrel_ServiceApp.Core/Shared/Navigation/Navigator.h"

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingPageHost.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>


namespace Ostrel_ServiceApp::Core::Shared::Navigation {
namespace {

using Ostrel_ServiceApp::Testing::RecordingPageHost;

//! Counts its navigation hooks and remembers the last parameters.
class HookViewModel final : public ViewModels::ViewModelBase
{
public:
    HookViewModel() : ViewModelBase(nullptr, nullptr, nullptr, nullptr) {}
    void OnNavigatedTo(const QVariantMap& parameters) override
    {
        ++navigatedTo;
        lastParameters = parameters;
    }
    void OnNavigatedFrom(const QVariantMap&) override { ++navigatedFrom; }
    void Destroy() override { ++*destroyed; }

    int navigatedTo = 0;
    int navigatedFrom = 0;
    // Held by shared_ptr so that a test can copy the pointer and still read the count after the
    // view model itself is gone.
    std::shared_ptr<int> destroyed = std::make_shared<int>(0);
    QVariantMap lastParameters;
};

PageRegistration Page(const char* file, PageRegistration::ViewModelFactory factory = {}, PageKind kind = PageKind::Page)
{
    return {QUrl(QStringLiteral("qrc:/pages/") + QLatin1String(file)), std::move(factory), kind};
}

class NavigatorTest : public ::testing::Test
{
protected:
    // The factories capture this and read the members only when a navigation calls them, so
    // syncViewModel may be replaced until then.
    NavigatorTest()
    {
        pages->Register(QStringLiteral("LoginPage"), Page("LoginPage.qml", [this] {
            auto vm = std::make_shared<HookViewModel>();
            lastLogin = vm;
            return vm;
        }));
        // Returns the fixture's own object each time. The fixture therefore always holds a
        // reference, which is what keeps this view model from being destroyed on going back.
        pages->Register(QStringLiteral("SyncPage"), Page("SyncPage.qml", [this] { return syncViewModel; }));
        pages->Register(QStringLiteral("ErrorPopup"), Page("ErrorPopup.qml", {}, PageKind::Popup));
    }

    NavigationResult NavigateTo(const char* name, QVariantMap parameters = {})
    {
        auto task = navigator.NavigateAsync(QString::fromLatin1(name), std::move(parameters));
        // Runs the event loop until the task completes; the task stays a local so that it outlives
        // the wait.
        return QCoro::waitFor(task);
    }

    std::shared_ptr<PageRegistry> pages = std::make_shared<PageRegistry>();
    std::shared_ptr<RecordingPageHost> host = std::make_shared<RecordingPageHost>();
    // Must stay below pages and host: members are initialised in declaration order, and this one
    // is built from both.
    Navigator navigator{pages, host};
    std::shared_ptr<HookViewModel> syncViewModel = std::make_shared<HookViewModel>();
    // Weak, so that the fixture does not count as a holder and expired() can show that the
    // navigator let go.
    std::weak_ptr<HookViewModel> lastLogin;
};

TEST_F(NavigatorTest, NameWithoutPageIsAFailureAndChangesNothing)
{
    // Puts a page on the stack first, so that "nothing changed" can be told apart from "nothing
    // was ever shown".
    ASSERT_TRUE(NavigateTo("LoginPage").Success);

    const NavigationResult result = NavigateTo("DashboardPage");

    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Error, QStringLiteral("No page is registered under the name \"DashboardPage\"."));
    EXPECT_EQ(host->shown, QStringList{QStringLiteral("LoginPage")});
    EXPECT_EQ(navigator.CurrentPage(), QStringLiteral("LoginPage"));
}

TEST_F(NavigatorTest, PageThatCannotBeCreatedIsAFailureWithItsReason)
{
    host->failing << QStringLiteral("SyncPage");

    const NavigationResult result = NavigateTo("SyncPage");

    EXPECT_FALSE(result.Success);
    EXPECT_EQ(result.Error, QStringLiteral("the page's QML does not load"));
    EXPECT_TRUE(navigator.CurrentPage().isEmpty());
    EXPECT_EQ(syncViewModel->navigatedTo, 0);
}

TEST_F(NavigatorTest, HooksGetTheParametersAndTheViewModelReachesThePage)
{
    ASSERT_TRUE(NavigateTo("LoginPage").Success);
    // Keeps the view model alive past the next navigation, so its counter can be read at the end.
    const auto login = lastLogin.lock();

    const QVariantMap fromLogin{{QStringLiteral("NavigateFrom"), QStringLiteral("Login")}};
    ASSERT_TRUE(NavigateTo("SyncPage", fromLogin).Success);

    EXPECT_EQ(host->viewModels.back(), syncViewModel.get());
    EXPECT_EQ(syncViewModel->navigatedTo, 1);
    EXPECT_EQ(syncViewModel->lastParameters, fromLogin);
    EXPECT_EQ(login->navigatedFrom, 1);
}

TEST_F(NavigatorTest, LongLivedViewModelIsSharedAndPerNavigationOnesAreNew)
{
    ASSERT_TRUE(NavigateTo("LoginPage").Success);
    ASSERT_TRUE(NavigateTo("SyncPage").Success);
    ASSERT_TRUE(NavigateTo("LoginPage").Success);
    ASSERT_TRUE(NavigateTo("SyncPage").Success);

    // Order of the navigations: 0 and 2 are the login page, 1 and 3 the sync page.
    ASSERT_EQ(host->viewModels.size(), 4u);
    EXPECT_NE(host->viewModels[0], host->viewModels[2]);
    EXPECT_EQ(host->viewModels[1], host->viewModels[3]);
}

TEST_F(NavigatorTest, GoingBackClosesThePopupAndDestroysOnlyViewModelsNoOneElseHolds)
{
    ASSERT_TRUE(NavigateTo("SyncPage").Success);
    ASSERT_TRUE(NavigateTo("LoginPage").Success);
    // The temporary from lock() dies with this statement. Keeping it would make the test a holder
    // and prevent the destruction checked below.
    const std::shared_ptr<int> loginDestroyed = lastLogin.lock()->destroyed;
    ASSERT_TRUE(NavigateTo("ErrorPopup").Success);
    EXPECT_EQ(navigator.CurrentPage(), QStringLiteral("ErrorPopup"));

    ASSERT_TRUE(QCoro::waitFor(navigator.GoBackAsync()).Success);
    EXPECT_EQ(navigator.CurrentPage(), QStringLiteral("LoginPage"));
    ASSERT_TRUE(QCoro::waitFor(navigator.GoBackAsync()).Success);

    EXPECT_EQ(host->shown, QStringList{QStringLiteral("SyncPage")});
    EXPECT_EQ(*loginDestroyed, 1);
    EXPECT_TRUE(lastLogin.expired());
    EXPECT_EQ(*syncViewModel->destroyed, 0);
    // Once for the first navigation and once more when going back uncovers the page.
    EXPECT_EQ(syncViewModel->navigatedTo, 2);

    // Only the sync page is left, and the bottom page cannot be left by going back.
    const NavigationResult atBottom = QCoro::waitFor(navigator.GoBackAsync());
    EXPECT_FALSE(atBottom.Success);
    EXPECT_FALSE(navigator.CanGoBack());
}

TEST(PageRegistryTest, LaterRegistrationWinsAndOrderIsKept)
{
    PageRegistry pages;
    pages.Register(QStringLiteral("LoginPage"), Page("Old.qml"));
    pages.Register(QStringLiteral("SyncPage"), Page("SyncPage.qml"));
    // Replaces the source of the first entry but keeps its place in Names().
    pages.Register(QStringLiteral("LoginPage"), Page("LoginPage.qml"));

    EXPECT_EQ(pages.Names(), (QStringList{QStringLiteral("LoginPage"), QStringLiteral("SyncPage")}));
    EXPECT_EQ(pages.Find(QStringLiteral("LoginPage"))->Source, QUrl(QStringLiteral("qrc:/pages/LoginPage.qml")));
    EXPECT_FALSE(pages.Find(QStringLiteral("DashboardPage")).has_value());
    EXPECT_ANY_THROW(pages.Register(QString(), Page("X.qml")));
}

} // namespace
} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
