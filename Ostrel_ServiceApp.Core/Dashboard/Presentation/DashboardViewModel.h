#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistProgressViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldDetailViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldSelectionViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Sync/Presentation/SyncViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include "Lumivast.EntityModel.Synchronization/Services/Login/ILoginService.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

//! The dashboard page: the mould list, the synchronisation box and the mould detail pane side by
//! side, each over the application's one view model of its kind, which this page hands to its
//! panes; and the sign-out. A new instance per navigation; UI thread only.
class DashboardViewModel final : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* LogoutCommand READ LogoutCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldSelectionViewModel* MouldSelection READ MouldSelection CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldDetailViewModel* MouldDetail READ MouldDetail CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Sync::Presentation::SyncViewModel* Sync READ Sync CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistProgressViewModel* ChecklistProgress READ ChecklistProgress NOTIFY ChecklistProgressChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Image::ChecklistImageViewModel* ChecklistImage READ ChecklistImage NOTIFY ChecklistImageChanged)

public:
    using LoginServicePtr = Lumivast::EntityModel::Synchronization::Services::Login::ILoginServicePtr;

    //! Throws ArgumentNullException for a missing navigator, login service or pane.
    DashboardViewModel(NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
                       EventAggregatorPtr eventAggregator, LoginServicePtr loginService,
                       std::shared_ptr<MouldSelectionViewModel> mouldSelection,
                       std::shared_ptr<MouldDetailViewModel> mouldDetail,
                       std::shared_ptr<Sync::Presentation::SyncViewModel> sync, QObject* parent = nullptr);
    ~DashboardViewModel() override;

    [[nodiscard]] Shared::ViewModels::AsyncCommand* LogoutCommand() const noexcept { return _logoutCommand; }
    [[nodiscard]] MouldSelectionViewModel* MouldSelection() const noexcept { return _mouldSelection.get(); }
    [[nodiscard]] MouldDetailViewModel* MouldDetail() const noexcept { return _mouldDetail.get(); }
    [[nodiscard]] Sync::Presentation::SyncViewModel* Sync() const noexcept { return _sync.get(); }
    //! The checklist frame shown in the mould detail pane's checklist slot; none until set.
    [[nodiscard]] Checklist::Presentation::ChecklistProgressViewModel* ChecklistProgress() const noexcept
    {
        return _checklistProgress.get();
    }
    void SetChecklistProgress(std::shared_ptr<Checklist::Presentation::ChecklistProgressViewModel> value);
    //! The photos of the selected entry's result, for the photo strips of the frame's panes; none
    //! until set.
    [[nodiscard]] Checklist::Presentation::Image::ChecklistImageViewModel* ChecklistImage() const noexcept
    {
        return _checklistImage.get();
    }
    void SetChecklistImage(std::shared_ptr<Checklist::Presentation::Image::ChecklistImageViewModel> value);

    //! Signs the user out through the engine (the user's session and database close), then
    //! shows the login page. A failed sign-out ends the task with its failure and stays here.
    [[nodiscard]] QCoro::Task<> Logout();

signals:
    void ChecklistProgressChanged();
    void ChecklistImageChanged();

private:
    LoginServicePtr _loginService;
    std::shared_ptr<MouldSelectionViewModel> _mouldSelection;
    std::shared_ptr<MouldDetailViewModel> _mouldDetail;
    std::shared_ptr<Sync::Presentation::SyncViewModel> _sync;
    std::shared_ptr<Checklist::Presentation::ChecklistProgressViewModel> _checklistProgress;
    std::shared_ptr<Checklist::Presentation::Image::ChecklistImageViewModel> _checklistImage;
    Shared::ViewModels::AsyncCommand* _logoutCommand;
};

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
