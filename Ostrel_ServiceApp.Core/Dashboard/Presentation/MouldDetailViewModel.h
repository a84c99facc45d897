#pragma once

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include "Lumivast.Framework/Events/EventSubscription.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QString>

#include <memory>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

//! The mould detail pane of the dashboard: the mould selected last (none before the first
//! selection), and whether the pane shows the mould information form (true) or the checklist
//! frame (false). A mould that is not stored yet always opens the form; for a stored one the
//! choice stays until the switch button toggles it. The header text and the switch button
//! follow the shown mould's IsSet, also when a save turns it true in place. One instance for the
//! application; it lives on the UI thread, where SelectMouldEvent is published.
class MouldDetailViewModel final : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel* Mould READ MouldObject NOTIFY MouldChanged)
    Q_PROPERTY(bool IsMouldInfoOpen READ IsMouldInfoOpen NOTIFY IsMouldInfoOpenChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* SwitchViewsCommand READ SwitchViewsCommand CONSTANT)
    //! "Neue Kokille anlegen" for a mould not stored, "Kokille ansehen" for a stored one, empty
    //! without a mould.
    Q_PROPERTY(QString HeaderText READ HeaderText NOTIFY HeaderChanged)
    //! Whether the switch button shows: only for a stored mould.
    Q_PROPERTY(bool CanSwitchViews READ CanSwitchViews NOTIFY HeaderChanged)
    //! The mould information form shown in the pane's form slot (none: the slot stays empty).
    Q_PROPERTY(QObject* MouldInfo READ MouldInfoObject NOTIFY MouldInfoChanged)

public:
    //! Subscribes to SelectMouldEvent; the form is open. Throws ArgumentNullException without
    //! an event aggregator.
    MouldDetailViewModel(NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
                         EventAggregatorPtr eventAggregator, QObject* parent = nullptr);
    ~MouldDetailViewModel() override;

    [[nodiscard]] const std::shared_ptr<MouldViewModel>& Mould() const noexcept { return _mould; }
    [[nodiscard]] bool IsMouldInfoOpen() const noexcept { return _isMouldInfoOpen; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* SwitchViewsCommand() const noexcept { return _switchViewsCommand; }
    [[nodiscard]] QString HeaderText() const;
    [[nodiscard]] bool CanSwitchViews() const noexcept { return _mould && _mould->IsSet(); }

    //! Hands the pane the form it hosts; set once by the composition root.
    void SetMouldInfo(std::shared_ptr<QObject> mouldInfo);

    //! Toggles between the form and the checklist frame; complete at once.
    [[nodiscard]] QCoro::Task<> SwitchViews();
    //! Opens the form when the shown mould is not stored; otherwise changes nothing.
    void ShowMouldInfoIfMouldNotSet();

signals:
    void MouldChanged();
    void IsMouldInfoOpenChanged();
    void HeaderChanged();
    void MouldInfoChanged();

private:
    [[nodiscard]] MouldViewModel* MouldObject() const noexcept { return _mould.get(); }
    [[nodiscard]] QObject* MouldInfoObject() const noexcept { return _mouldInfo.get(); }
    void OnSelectMould(const std::shared_ptr<MouldViewModel>& mould);
    void SetMould(std::shared_ptr<MouldViewModel> mould);
    void SetIsMouldInfoOpen(bool value);

    std::shared_ptr<MouldViewModel> _mould;
    std::shared_ptr<QObject> _mouldInfo;
    bool _isMouldInfoOpen = true;
    Shared::ViewModels::AsyncCommand* _switchViewsCommand;
    QMetaObject::Connection _isSetConnection;
    Lumivast::Framework::Events::EventSubscription _selectSubscription;
};

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
