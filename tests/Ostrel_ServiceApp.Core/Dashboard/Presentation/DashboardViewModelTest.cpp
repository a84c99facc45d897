/*
 * Checks the logout command of the dashboard against recording fakes for login and navigation. A
 * successful sign-out must finish its login service call before the login page is requested. A
 * failing one must leave the navigator untouched and surface its message through the command's
 * failed signal and the log. The command is asynchronous, so each test waits for it before looking
 * at what the fakes recorded.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/DashboardViewModel.h"


#include "Lumivast.Common/System/Exceptions.h"

#include "tests/Ostrel_ServiceApp.Core/support/MouldSelectionFakes.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeNavigator.h"
#include "tests/Ostrel_ServiceApp.Core/support/FakeSynchronization.h"
#include "tests/Ostrel_ServiceApp.Core/support/RecordingLoginService.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

using Lumivast::Framework::Events::EventAggregator;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::DashboardViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldDetailViewModel;
using Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldSelectionViewModel;
using Ostrel_ServiceApp::Core::Sync::Presentation::SyncViewModel;
using namespace Ostrel_ServiceApp::Testing;

namespace {

// The fakes are declared before the view model because members are initialised in declaration
// order and its initialiser uses them. Shared ownership lets a test change a fake's behaviour
// after the view model was built.
class DashboardViewModelTest : public ::testing::Test
{
protected:
    std::shared_ptr<EventAggregator> ea = std::make_shared<EventAggregator>();
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    std::shared_ptr<RecordingLoginService> login = std::make_shared<RecordingLoginService>();
    MouldSelectionFakes fakes;
    DashboardViewModel vm{
        navigator,
        nullptr,
        nullptr,
        ea,
        login,
        fakes.Make(ea),
        std::make_shared<MouldDetailViewModel>(navigator, nullptr, nullptr, ea),
        std::make_shared<SyncViewModel>(navigator, nullptr, nullptr, ea, std::make_shared<FakeSynchronizationService>(),
                                        std::make_shared<RecordingLock>(), fakes.dispatcher)};
};

} // namespace

TEST_F(DashboardViewModelTest, LogOutSignsOutThroughTheEngineBeforeShowingTheLoginPage)
{
    bool navigatedBeforeSignOut = false;
    // The flag is taken from inside the login fake, since the order of sign-out and navigation can
    // no longer be told once the command has finished.
    login->DuringLogout = [&] { navigatedBeforeSignOut = !navigator->Navigations.empty(); };
    WaitFor(vm.LogoutCommand()->ExecuteAsync());
    EXPECT_EQ(login->Logouts, 1);
    EXPECT_FALSE(navigatedBeforeSignOut);
    ASSERT_EQ(navigator->Navigations.size(), 1u);
    EXPECT_EQ(navigator->Navigations[0].Name, QStringLiteral("LoginPage"));
    EXPECT_TRUE(navigator->Navigations[0].Parameters.isEmpty());
}

TEST_F(DashboardViewModelTest, AFailedSignOutIsLoggedAndStaysOnTheDashboard)
{
    // Stored as an exception pointer, so the fake can raise it later, when the command runs.
    login->Failure = std::make_exception_ptr(Lumivast::Common::System::InvalidOperationException(QStringLiteral("locked")));
    // Created before the command runs, so that the message logged by the failure is caught.
    Lumivast::Testing::LogCapture log;
    QString failed;
    QObject::connect(vm.LogoutCommand(), &Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand::failed,
                     [&](const QString& message) { failed = message; });
    WaitFor(vm.LogoutCommand()->ExecuteAsync());
    EXPECT_EQ(failed, QStringLiteral("locked"));
    EXPECT_TRUE(navigator->Navigations.empty());
    EXPECT_TRUE(log.Contains(QStringLiteral("locked")));
}
