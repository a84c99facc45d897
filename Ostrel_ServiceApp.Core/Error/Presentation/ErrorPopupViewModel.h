#pragma once

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>


namespace Ostrel_ServiceApp::Core::Error::Presentation {

//! The error popup: one error text over the current page, given as the navigation parameter
//! "ErrorMessage", and closed by navigating back. It uses only the navigation service of its base,
//! whose hooks are how the navigator hands it the parameters. A new instance per opening; UI
//! thread only.
class ErrorPopupViewModel final : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString errorMessage READ ErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* closeCommand READ CloseCommand CONSTANT)

public:
    explicit ErrorPopupViewModel(NavigatorPtr navigationService, QObject* parent = nullptr);
    ~ErrorPopupViewModel() override;

    [[nodiscard]] const QString& ErrorMessage() const noexcept { return _errorMessage; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* CloseCommand() const noexcept { return _closeCommand; }

    //! The text of the parameter "ErrorMessage"; the empty text when it is missing or null.
    void OnNavigatedTo(const QVariantMap& parameters) override;
    void OnNavigatedFrom(const QVariantMap& parameters) override;
    //! Navigates back, which removes the popup.
    [[nodiscard]] QCoro::Task<> ClosePopup();

signals:
    void errorMessageChanged();

private:
    QString _errorMessage = QStringLiteral("");
    Shared::ViewModels::AsyncCommand* _closeCommand;
};

} // namespace Ostrel_ServiceApp::Core::Error::Presentation
