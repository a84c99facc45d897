#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include "Lumivast.Framework/Events/EventSubscription.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <map>
#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class IToastService;
}

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

//! The logic of the checklist area of the mould detail pane: loads the checklists of the selected
//! mould, keeps one checklist and one of its entries selected, and walks through the entries as
//! they are finished or skipped, saving each result through the checklist provider. Publishes
//! every entry selection as SelectChecklistEntryEvent. One instance for the application; UI
//! thread only.
//!
//! Saves of one result never overlap: a save requested while one runs folds into one more save
//! with the latest values. A remark typed into the selected result is saved when the editor lets
//! go of it (`SaveRemark`), before another entry or mould is selected and when the application
//! quits. A finish or skip whose save fails restores the previous status; the command reports
//! the failure through its `failed` signal.
//!
//! Every failed save shows the "Fehler" toast once: each failed round of a result's saves
//! (switch, remark, finish, skip), and each failed save of the panes' own view models (layer,
//! pressure, erosion lines, measurements, spare parts, hardness choice) of the mould shown.
class ChecklistProgressViewModel : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* Checklist READ ChecklistModel CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistViewModel* SelectedChecklist READ SelectedChecklistObject WRITE SetSelectedChecklistObject NOTIFY SelectedChecklistChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistEntryViewModel* SelectedChecklistEntry READ SelectedChecklistEntryObject NOTIFY SelectedChecklistEntryChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* SkipChecklistEntryCommand READ SkipChecklistEntryCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* FinishChecklistEntryCommand READ FinishChecklistEntryCommand CONSTANT)
    Q_PROPERTY(QUrl PhotoStripUrl READ PhotoStripUrl CONSTANT)

public:
    using ProviderPtr = std::shared_ptr<Shared::Services::IChecklistProvider>;
    using ChecklistPtr = std::shared_ptr<ChecklistViewModel>;
    using EntryPtr = std::shared_ptr<ChecklistEntryViewModel>;
    using ResultPtr = std::shared_ptr<ChecklistResultViewModel>;
    using ChecklistList = Shared::ViewModels::ObjectListModel<ChecklistViewModel>;
    using MouldPtr = Shared::Services::IChecklistProvider::MouldPtr;

    ChecklistProgressViewModel(NavigatorPtr navigationService, UserServicePtr userService,
                               MapperServicePtr mapperService, EventAggregatorPtr eventAggregator,
                               ProviderPtr checklistProvider,
                               std::shared_ptr<Shared::Services::IToastService> toastService, QObject* parent = nullptr);
    ~ChecklistProgressViewModel() override;

    //! The checklists of the selected mould; the same list for the whole lifetime.
    [[nodiscard]] const ChecklistList& Checklist() const noexcept { return *_checklist; }
    [[nodiscard]] const ChecklistPtr& SelectedChecklist() const noexcept { return _selectedChecklist; }
    void SetSelectedChecklist(ChecklistPtr value);
    [[nodiscard]] const EntryPtr& SelectedChecklistEntry() const noexcept { return _selectedChecklistEntry; }

    [[nodiscard]] Shared::ViewModels::AsyncCommand* SkipChecklistEntryCommand() const noexcept { return _skipCommand; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* FinishChecklistEntryCommand() const noexcept { return _finishCommand; }
    //! The tap on an entry of the strip: selects it, also when it is selected already.
    Q_INVOKABLE void SelectChecklistEntryCommand(Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistEntryViewModel* entry);

    //! Which pane serves an entry type ("Normal", "Measurement", ...; empty for PDF).
    Q_INVOKABLE [[nodiscard]] QString PaneFor(int type) const;
    //! Where the pane of that name is loaded from; empty while there is no such pane.
    Q_INVOKABLE [[nodiscard]] QUrl PaneUrl(const QString& pane) const;
    [[nodiscard]] QUrl PhotoStripUrl() const;

    //! Saves the selected entry's result and writes the returned id into that result, even if the
    //! selection changed meanwhile. Nothing without entry or result. Fails with the save's error.
    [[nodiscard]] QCoro::Task<> CreateOrUpdateChecklistResult();
    //! The switch's save, started from the view: never fails (a failure is logged and reported
    //! through `saveFailed`).
    Q_INVOKABLE void SaveSwitchResult();
    //! Saves the remark of the selected result when it changed since the last save; started when
    //! the remark editor loses focus. Never fails (see `saveFailed`).
    Q_INVOKABLE void SaveRemark();
    //! The same for the application's end: waits for the save.
    void SaveRemarkNow();

    //! Completes when no save of any result is running (for tests and the quit path).
    [[nodiscard]] QCoro::Task<> WhenSavesIdle();

signals:
    void SelectedChecklistChanged();
    void SelectedChecklistEntryChanged();
    //! A save (once per failed round) or the loading of a mould failed with this message; the
    //! toast shows it too.
    void saveFailed(const QString& message);

private:
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* ChecklistModel() const { return _checklist.get(); }
    [[nodiscard]] ChecklistViewModel* SelectedChecklistObject() const { return _selectedChecklist.get(); }
    void SetSelectedChecklistObject(ChecklistViewModel* value);
    [[nodiscard]] ChecklistEntryViewModel* SelectedChecklistEntryObject() const { return _selectedChecklistEntry.get(); }

    void OnSelectMould(const MouldPtr& mould);
    [[nodiscard]] QCoro::Task<> LoadMould(MouldPtr mould);
    void GetChecklistFromProviderAndSetSelectedItem(std::uint64_t generation);
    void SelectChecklistEntry(EntryPtr entry);
    [[nodiscard]] QCoro::Task<> FinishChecklistEntry();
    [[nodiscard]] QCoro::Task<> SkipChecklistEntry();
    [[nodiscard]] QCoro::Task<> SetStatusAndSave(Shared::Enums::ChecklistStatus status);
    void SelectNextChecklistEntry();

    //! One save in flight per result, folding later requests.
    [[nodiscard]] QCoro::Task<> SaveResult(ResultPtr result);
    [[nodiscard]] std::shared_ptr<Shared::ViewModels::SerialSaver> SaverFor(const ResultPtr& result);
    //! Starts a save without waiting; a failure is logged and reported through `saveFailed`.
    void StartSave(ResultPtr result);
    //! Starts the save of the remark typed into a result since its last save, if any.
    void FlushRemark();
    //! Logs that `what` failed, raises `saveFailed` and shows the "Fehler" toast with `message`.
    void ReportFailure(const QString& what, const QString& message);
    //! The same for a failed save of a pane's own view model.
    void ReportPaneSaveFailure(const QString& message);
    //! Reports every failed save of the panes' view models below the results of `checklists`.
    void ReportSaveFailuresBelow(const ChecklistList& checklists);

    //! Follows SelectedChecklistEntry → Result → Status for the skip command: while a link is
    //! empty the last state stays; before the first value skip cannot execute.
    void ObserveSkipChain();
    void OnSkipChainChanged();
    void OnSkipStatus();

    ProviderPtr _provider;
    std::shared_ptr<Shared::Services::IToastService> _toastService;
    std::unique_ptr<ChecklistList> _checklist;
    ChecklistPtr _selectedChecklist;
    EntryPtr _selectedChecklistEntry;
    Shared::ViewModels::AsyncCommand* _skipCommand = nullptr;
    Shared::ViewModels::AsyncCommand* _finishCommand = nullptr;
    bool _skipAllowed = false;
    QMetaObject::Connection _entryResultConnection;
    QMetaObject::Connection _resultStatusConnection;
    QMetaObject::Connection _resultTextConnection;
    //! The result whose remark was typed since its last save (only the selected one is edited).
    ResultPtr _remarkDirty;
    std::uint64_t _loadGeneration = 0;
    std::map<const ChecklistResultViewModel*, std::shared_ptr<Shared::ViewModels::SerialSaver>> _savers;
    Lumivast::Framework::Events::EventSubscription _selectMouldSubscription;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
