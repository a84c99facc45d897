#pragma once

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldSearchText.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include "Lumivast.Common/Threading/AsyncLock.h"
#include "Lumivast.Framework/Events/EventSubscription.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class ICrashReporter;
class IServiceGroupsService;
class ISparepartService;
class IToastService;
class ITranslationService;
class IUiDispatcher;
}
namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases {
class IMouldUseCases;
}

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

//! The mould list pane of the dashboard: the signed-in technician's moulds in a cache keyed by
//! mould number (exact text; a second mould of one number replaces the first in its place), the
//! part of them that passes the search term, the selected mould, which every change to another
//! mould announces as SelectMouldEvent from inside the setter, and the creation of a new mould.
//!
//! The moulds are reloaded when the pane is shown, after every save (then the saved mould is
//! selected again, searched in the whole cache) and after every synchronisation run. Loads run
//! one at a time; a load that a newer request supersedes changes nothing, and a pending
//! reselection gives way to a selection made after it was requested. One instance for the
//! application; it lives on the UI thread and takes the engine's events over to it.
class MouldSelectionViewModel final : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* FilteredMoulds READ FilteredMouldsModel CONSTANT)
    Q_PROPERTY(QString SearchTerm READ SearchTerm WRITE SetSearchTerm NOTIFY SearchTermChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel* SelectedMould READ SelectedMouldObject
                   WRITE SetSelectedMouldObject NOTIFY SelectedMouldChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel* SelectedListMould
                   READ SelectedListMouldObject NOTIFY SelectedListMouldChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* CreateMouldCommand READ CreateMouldCommand CONSTANT)

public:
    using MouldPtr = std::shared_ptr<MouldViewModel>;
    using MouldList = Shared::ViewModels::ObjectListModel<MouldViewModel>;
    using SearchFilter = std::function<bool(const MouldViewModel&)>;

    //! Throws ArgumentNullException for a missing service.
    MouldSelectionViewModel(NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
                            EventAggregatorPtr eventAggregator,
                            std::shared_ptr<UseCases::IMouldUseCases> mouldUseCases,
                            std::shared_ptr<Shared::Services::ITranslationService> translationService,
                            std::shared_ptr<Shared::Services::IServiceGroupsService> serviceGroupsService,
                            std::shared_ptr<Shared::Services::ISparepartService> sparepartService,
                            std::shared_ptr<Shared::Services::IUiDispatcher> uiDispatcher,
                            std::shared_ptr<Shared::Services::IToastService> toastService,
                            std::shared_ptr<Shared::Services::ICrashReporter> crashReporter, QObject* parent = nullptr);
    ~MouldSelectionViewModel() override;

    //! The cache's moulds that pass the search term, in cache order; changes on the UI thread.
    [[nodiscard]] const MouldList& FilteredMoulds() const noexcept { return *_filteredMoulds; }
    //! Every mould of the cache, in cache order.
    [[nodiscard]] const std::vector<MouldPtr>& CachedMoulds() const noexcept { return _cache; }
    [[nodiscard]] const QString& SearchTerm() const noexcept { return _searchTerm; }
    //! Filters the list again when the term differs from the current one.
    void SetSearchTerm(const QString& value);
    [[nodiscard]] const MouldPtr& SelectedMould() const noexcept { return _selectedMould; }
    //! Selects the mould (by identity); another, non-empty mould is announced with
    //! SelectMouldEvent before this returns. A reselection still pending after a save gives way.
    void SetSelectedMould(MouldPtr mould);
    //! The row of the list that shows the selection: the selected mould itself, or, when a reload
    //! (after a synchronisation) has put a new object of the stored selected mould in its place,
    //! that object, found by mould number; none when the list holds neither. Choosing that row
    //! again announces nothing, as for the selected mould itself.
    [[nodiscard]] const MouldPtr& SelectedListMould() const noexcept { return _selectedListMould; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* CreateMouldCommand() const noexcept { return _createMouldCommand; }

    //! The list's filter for a term: every mould for a blank term; otherwise a mould one of whose
    //! texts (mould number, name, material, material charge, order, drawing number, date of
    //! manufacture as "dd.MM.yyyy"), lower-cased, contains the lower-cased, untrimmed term. The
    //! list applies the same rule over search texts it keeps per mould.
    [[nodiscard]] static SearchFilter CreateSearchFilter(const QString& term);
    //! The term as the filter compares it: lower-cased, null for a blank term.
    [[nodiscard]] static QString LoweredTerm(const QString& term);

    //! Reloads the translations and then the moulds; a successful load replaces the cache, a
    //! failed one keeps it. The selection stays. A failure of the translations ends the task.
    [[nodiscard]] QCoro::Task<> LoadTranslationsAndGetGetMoulds();
    //! Selects a new mould (announced before its choices are filled), then fills its service
    //! groups and spare-part lists. A failure is reported to the crash reporter.
    [[nodiscard]] QCoro::Task<> CreateMould();
    //! Offers every service group to the selected mould and chooses the first (none: the empty
    //! choice stays chosen).
    [[nodiscard]] QCoro::Task<> SetServiceGroupsToSelectedMould();
    //! Offers the spare-part lists behind an empty first choice, which is chosen.
    [[nodiscard]] QCoro::Task<> SetSparepartListsToSelectedMould();

    //! The pane was shown: reloads without waiting; a failure is logged.
    Q_INVOKABLE void activate();

signals:
    void SearchTermChanged();
    void SelectedMouldChanged();
    void SelectedListMouldChanged();

private:
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* FilteredMouldsModel() const noexcept { return _filteredMoulds.get(); }
    [[nodiscard]] MouldViewModel* SelectedMouldObject() const noexcept { return _selectedMould.get(); }
    [[nodiscard]] MouldViewModel* SelectedListMouldObject() const noexcept { return _selectedListMould.get(); }
    //! A choice from QML is a mould of the list (or null); anything else changes nothing.
    void SetSelectedMouldObject(MouldViewModel* mould);
    void Select(MouldPtr mould);
    void ReplaceCache(const std::vector<MouldPtr>& moulds);
    void AddToCache(const MouldPtr& mould);
    void RefreshFilteredMoulds();
    void UpdateSelectedListMould();
    void ApplyPendingReselection();
    [[nodiscard]] QCoro::Task<> AfterSave(MouldPtr saved);
    [[nodiscard]] QCoro::Task<> AfterSynchronization();
    //! The reload of the two handlers: a failure is logged and shown, and answers false.
    [[nodiscard]] QCoro::Task<bool> Reload(QString when);
    void ShowReloadFailure(const QString& when, const std::exception_ptr& failure);

    std::shared_ptr<UseCases::IMouldUseCases> _mouldUseCases;
    std::shared_ptr<Shared::Services::ITranslationService> _translationService;
    std::shared_ptr<Shared::Services::IServiceGroupsService> _serviceGroupsService;
    std::shared_ptr<Shared::Services::ISparepartService> _sparepartService;
    std::shared_ptr<Shared::Services::IUiDispatcher> _uiDispatcher;
    std::shared_ptr<Shared::Services::IToastService> _toastService;
    std::shared_ptr<Shared::Services::ICrashReporter> _crashReporter;

    QString _searchTerm = QStringLiteral("");
    //! The lower-cased term; null for a blank one, which lets every mould pass.
    QString _loweredTerm;
    std::vector<MouldPtr> _cache;
    //! The search texts of the cache's moulds, by position; the filter keeps them current.
    std::vector<MouldSearchText> _searchTexts;
    QHash<QString, std::size_t> _cacheIndex;
    std::shared_ptr<MouldList> _filteredMoulds;
    MouldPtr _selectedMould;
    MouldPtr _selectedListMould;
    Shared::ViewModels::AsyncCommand* _createMouldCommand;

    Lumivast::Common::Threading::AsyncLock _loadLock;
    std::uint64_t _loadGeneration = 0;
    //! The mould number to select once the newest load has ended (set after a save).
    std::optional<QString> _pendingReselection;

    Lumivast::Framework::Events::EventSubscription _saveSubscription;
    Lumivast::Framework::Events::EventSubscription _synchronizationSubscription;
};

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
