/*
 * Assembles the dashboard page's view model from its services and panes and runs the sign-out.
 * Navigator, login service and the three panes are required at construction, while the two
 * checklist view models arrive later through setters that notify. The logout command starts
 * Logout(), which waits for the login service before it navigates to the login page.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/DashboardViewModel.h"

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldDetailViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldSelectionViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/INavigator.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/SimpleContracts.h"

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

using Lumivast::Common::SimpleContracts;

DashboardViewModel::DashboardViewModel(NavigatorPtr navigationService, UserServicePtr userService,
                                       MapperServicePtr mapperService, EventAggregatorPtr eventAggregator,
                                       LoginServicePtr loginService,
                                       std::shared_ptr<MouldSelectionViewModel> mouldSelection,
                                       std::shared_ptr<MouldDetailViewModel> mouldDetail,
                                       std::shared_ptr<Sync::Presentation::SyncViewModel> sync, QObject* parent)
    : ViewModelBase(std::move(navigationService), std::move(userService), std::move(mapperService),
                    std::move(eventAggregator), parent)
    , _loginService(std::move(loginService))
    , _mouldSelection(std::move(mouldSelection))
    , _mouldDetail(std::move(mouldDetail))
    , _sync(std::move(sync))
    , _logoutCommand(new Shared::ViewModels::AsyncCommand([this] { return Logout(); }, {}, this))
{
    // The checks read the members because the parameters have been moved from by now and would be
    // null even for valid arguments.
    SimpleContracts::RequiresNotNull(NavigationService(), QStringLiteral("navigationService"));
    SimpleContracts::RequiresNotNull(_loginService, QStringLiteral("loginService"));
    SimpleContracts::RequiresNotNull(_mouldSelection, QStringLiteral("mouldSelection"));
    SimpleContracts::RequiresNotNull(_mouldDetail, QStringLiteral("mouldDetail"));
    SimpleContracts::RequiresNotNull(_sync, QStringLiteral("sync"));
    // The current state is passed along with the signal, since a signal tells only of later
    // changes.
    ConnectIsLoading(_logoutCommand, &Shared::ViewModels::AsyncCommand::isExecutingChanged, _logoutCommand->IsExecuting());
}

DashboardViewModel::~DashboardViewModel() = default;

void DashboardViewModel::SetChecklistProgress(std::shared_ptr<Checklist::Presentation::ChecklistProgressViewModel> value)
{
    // Compares the pointers, not the contents, so setting the same object again stays silent. The
    // member is replaced before the signal, so a listener reading the property already gets the
    // new object; null clears it.
    if (_checklistProgress == value)
        return;
    _checklistProgress = std::move(value);
    emit ChecklistProgressChanged();
}

void DashboardViewModel::SetChecklistImage(std::shared_ptr<Checklist::Presentation::Image::ChecklistImageViewModel> value)
{
    if (_checklistImage == value)
        return;
    _checklistImage = std::move(value);
    emit ChecklistImageChanged();
}

QCoro::Task<> DashboardViewModel::Logout()
{
    // These copies live in the coroutine and keep both services alive while it is suspended. After
    // them no member is read, so the rest does not depend on the page still existing.
    const NavigatorPtr navigator = NavigationService();
    const LoginServicePtr loginService = _loginService;
    QCoro::Task<> signingOut = loginService->Logout();
    // An exception from the sign-out leaves the coroutine here, so the navigation below is not
    // reached.
    co_await std::move(signingOut);
    auto navigating = navigator->NavigateAsync(QStringLiteral("LoginPage"));
    const Shared::Navigation::NavigationResult result = co_await std::move(navigating);
    // A failed navigation comes back as a result. The user is already signed out by then, so it is
    // logged and the task still ends normally.
    if (!result.Success)
        Lumivast::Common::Debugging::Logger::Error(
            QStringLiteral("The login page could not be shown after the sign-out: %1").arg(result.Error));
}

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
