#include "Ostrel_ServiceApp.Core/Checklist/Presentation/MeasurementViewModel.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/System/Exception.h"

#include <QPointer>

#include <exception>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

MeasurementViewModel::MeasurementViewModel(QObject* parent) : QObject(parent)
{
    Shared::ViewModels::KeepCppOwnership(this);
}

void MeasurementViewModel::BuildComparison()
{
    ComparisonView& comparison = Comparison();
    comparison.Grid.sort(-1);
    comparison.Table.Rebuild(_measurements ? _measurements->Items() : QList<SeriesList::Item>(), _checklistResultId);
}

MeasurementViewModel::MeasurementViewModel(std::weak_ptr<Shared::Services::IChecklistProvider> checklistProvider, QObject* parent)
    : MeasurementViewModel(parent)
{
    _checklistProvider = std::move(checklistProvider);
    // Only the technician's choices are stored: the stored choice set on loading is not written
    // back (that would mark the result for upload on every opening). The save reads this view
    // model before it first waits, so it never outlives it in use.
    connect(this, &MeasurementViewModel::SelectedDropdownChanged, this, [this] {
        if (_selectedDropdown && !_restoring)
            Lumivast::Common::Extensions::TaskExtensions::FireAndForget(StoreChoice());
    });
}

QCoro::Task<> MeasurementViewModel::UpdateHardnessDropdownId()
{
    const std::shared_ptr<Shared::Services::IChecklistProvider> provider = _checklistProvider.lock();
    if (!provider || _checklistResultId.isNull() || !_selectedDropdown)
        co_return;
    QCoro::Task<> saving = provider->UpdateHardnessDropdownId(*this);
    co_await std::move(saving);
}

QCoro::Task<> MeasurementViewModel::StoreChoice()
{
    const QPointer<MeasurementViewModel> self(this);
    try {
        QCoro::Task<> saving = UpdateHardnessDropdownId();
        co_await std::move(saving);
    } catch (...) {
        const QString message = Lumivast::Common::System::ExceptionMessage(std::current_exception());
        Lumivast::Common::Debugging::Logger::Error(QStringLiteral("Storing the hardness choice failed: %1").arg(message));
        if (self)
            emit self->saveFailed(message);
    }
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
