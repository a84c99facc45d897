/*
 * Takes the popup's text from the navigation parameters and closes the popup through the
 * navigator, by the command or by a direct call of ClosePopup.
 */
#include "Ostrel_ServiceApp.Core/Error/Presentation/ErrorPopupViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/Navigation/INavigator.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

namespace Ostrel_ServiceApp::Core::Error::Presentation {

ErrorPopupViewModel::ErrorPopupViewModel(NavigatorPtr navigationService, QObject* parent)
    : ViewModelBase(std::move(navigationService), nullptr, nullptr, nullptr, parent)
    , _closeCommand(new Shared::ViewModels::AsyncCommand([this] { return ClosePopup(); }, {}, this))
{
}

ErrorPopupViewModel::~ErrorPopupViewModel() = default;

void ErrorPopupViewModel::OnNavigatedTo(const QVariantMap& parameters)
{
    QString text = parameters.value(QStringLiteral("ErrorMessage")).toString();
    // A missing key gives an invalid QVariant, whose toString() is a null QString; it is replaced
    // by an empty, non-null one.
    if (text.isNull())
        text = QStringLiteral("");
    Shared::ViewModels::SetIfChanged(this, _errorMessage, text, &ErrorPopupViewModel::errorMessageChanged);
}

void ErrorPopupViewModel::OnNavigatedFrom(const QVariantMap&) {}

QCoro::Task<> ErrorPopupViewModel::ClosePopup()
{
    // The local copy keeps the navigator alive across the await, even if going back destroys this
    // view model.
    const NavigatorPtr navigator = NavigationService();
    auto navigating = navigator->GoBackAsync();
    co_await navigating;
}

} // namespace Ostrel_ServiceApp::Core::Error::Presentation
