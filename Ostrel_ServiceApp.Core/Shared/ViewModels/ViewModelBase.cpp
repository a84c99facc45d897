/*
 * Holds the services handed to a page and its loading flag. The flag changes only through
 * SetIsLoading, which ConnectIsLoading calls once with the current value and then for each signal
 * of the source; the navigation hooks do nothing until overridden.
 */
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

ViewModelBase::ViewModelBase(NavigatorPtr navigationService, UserServicePtr userService,
                             MapperServicePtr mapperService, EventAggregatorPtr eventAggregator,
                             QObject* parent)
    : QObject(parent)
    , _navigationService(std::move(navigationService))
    , _userService(std::move(userService))
    , _mapperService(std::move(mapperService))
    , _eventAggregator(std::move(eventAggregator))
{
}

ViewModelBase::~ViewModelBase() = default;

void ViewModelBase::OnNavigatedFrom(const QVariantMap&) {}

void ViewModelBase::OnNavigatedTo(const QVariantMap&) {}

void ViewModelBase::Destroy() {}

void ViewModelBase::SetIsLoading(bool value)
{
    // An equal value ends here, so connecting a source that matches the flag raises no signal.
    if (_isLoading == value)
        return;
    _isLoading = value;
    emit isLoadingChanged(value);
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
