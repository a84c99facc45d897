/*
 * Keeps the detail pane on the mould announced by SelectMouldEvent. The handler stores the mould
 * first and then decides from the stored one whether the form has to open, so these two steps
 * cannot be swapped. The header signal has two sources: a change of mould here, and the shown
 * mould itself through one connection that moves along with the selection.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldDetailViewModel.h"

#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include "Lumivast.Common/SimpleContracts.h"

#include <QPointer>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

using Shared::Localization::TextResource;
using Shared::ViewModels::AsyncCommand;

MouldDetailViewModel::MouldDetailViewModel(NavigatorPtr navigationService, UserServicePtr userService,
                                           MapperServicePtr mapperService, EventAggregatorPtr eventAggregator,
                                           QObject* parent)
    : ViewModelBase(std::move(navigationService), std::move(userService), std::move(mapperService),
                    std::move(eventAggregator), parent)
    , _switchViewsCommand(new AsyncCommand([this] { return SwitchViews(); }, {}, this))
{
    Lumivast::Common::SimpleContracts::RequiresNotNull(EventAggregator(), QStringLiteral("eventAggregator"));
    // The handler captures a guarded pointer, which turns null when this object is destroyed, so
    // an event delivered later does nothing.
    const QPointer<MouldDetailViewModel> self(this);
    _selectSubscription = EventAggregator()->Subscribe<Shared::Events::SelectMouldEvent>(
        [self](const std::shared_ptr<MouldViewModel>& mould) {
            if (self)
                self->OnSelectMould(mould);
        });
}

MouldDetailViewModel::~MouldDetailViewModel()
{
    QObject::disconnect(_isSetConnection);
}

QString MouldDetailViewModel::HeaderText() const
{
    if (!_mould)
        return QStringLiteral("");
    return _mould->IsSet() ? TextResource::MouldShowMould() : TextResource::MouldNewMould();
}

void MouldDetailViewModel::SetMouldInfo(std::shared_ptr<QObject> mouldInfo)
{
    if (_mouldInfo == mouldInfo)
        return;
    _mouldInfo = std::move(mouldInfo);
    emit MouldInfoChanged();
}

QCoro::Task<> MouldDetailViewModel::SwitchViews()
{
    SetIsMouldInfoOpen(!_isMouldInfoOpen);
    co_return;
}

void MouldDetailViewModel::ShowMouldInfoIfMouldNotSet()
{
    if (_mould && !_mould->IsSet())
        SetIsMouldInfoOpen(true);
}

void MouldDetailViewModel::OnSelectMould(const std::shared_ptr<MouldViewModel>& mould)
{
    SetMould(mould);
    // Runs even when SetMould returned early: selecting the same unsaved mould again reopens a
    // form that was closed meanwhile.
    ShowMouldInfoIfMouldNotSet();
}

void MouldDetailViewModel::SetMould(std::shared_ptr<MouldViewModel> mould)
{
    if (_mould == mould)
        return;
    // Has to come before the replacement, or the former mould would go on raising HeaderChanged
    // here. On the first selection the handle is still empty and disconnecting it has no effect.
    QObject::disconnect(_isSetConnection);
    _mould = std::move(mould);
    // A save turns IsSet true on the shown object: the header follows it.
    if (_mould)
        _isSetConnection = connect(_mould.get(), &MouldViewModel::IsSetChanged, this, &MouldDetailViewModel::HeaderChanged);
    // Both signals follow the assignment because the getters behind them read _mould.
    emit MouldChanged();
    emit HeaderChanged();
}

void MouldDetailViewModel::SetIsMouldInfoOpen(bool value)
{
    Shared::ViewModels::SetIfChanged(this, _isMouldInfoOpen, value, &MouldDetailViewModel::IsMouldInfoOpenChanged);
}

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
