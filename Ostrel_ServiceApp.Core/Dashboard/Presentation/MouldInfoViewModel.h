#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/PDF/FileViewModel.h"
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncTextCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include "Lumivast.Framework/Events/EventSubscription.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class IOstrelPdfPathService;
class IPdfService;
class IToastService;
}
namespace Ostrel_ServiceApp::Core::Dashboard::Presentation::UseCases {
class IMouldUseCases;
}

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

//! The mould information form: the mould selected last (none before the first selection), the
//! five mandatory fields of a new mould checked as they change, saving it, and for a stored
//! mould its PDF reports (generate, list, open). A validation message is "" while its field
//! holds text other than white space. The checks follow the mould and its chosen service group
//! also when either object is replaced. Failures of listing, generating, saving or opening are
//! shown to the technician as a toast, never raised out of the event loop. One instance for the
//! application, used on the UI thread.
class MouldInfoViewModel final : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Dashboard::Presentation::MouldViewModel* Mould READ MouldObject NOTIFY MouldChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* Files READ FilesModel NOTIFY FilesChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* SaveMouldCommand READ SaveMouldCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* GeneratePDFCommand READ GeneratePDFCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncTextCommand* LaunchFileCommand READ LaunchFileCommand CONSTANT)
    Q_PROPERTY(QString OstrelIdValidation READ OstrelIdValidation NOTIFY ValidationChanged)
    Q_PROPERTY(QString NameValidation READ NameValidation NOTIFY ValidationChanged)
    Q_PROPERTY(QString ServiceGroupValidation READ ServiceGroupValidation NOTIFY ValidationChanged)
    Q_PROPERTY(QString MaterialValidation READ MaterialValidation NOTIFY ValidationChanged)
    Q_PROPERTY(QString OrderValidation READ OrderValidation NOTIFY ValidationChanged)

public:
    using FileList = Shared::ViewModels::ObjectListModel<Checklist::Presentation::PDF::FileViewModel>;
    using MouldPtr = std::shared_ptr<MouldViewModel>;

    //! Subscribes to SelectMouldEvent. Throws ArgumentNullException without an event aggregator,
    //! mould use cases, PDF folder service, PDF service or toast service.
    MouldInfoViewModel(NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
                       EventAggregatorPtr eventAggregator, std::shared_ptr<UseCases::IMouldUseCases> mouldUseCases,
                       std::shared_ptr<Shared::Services::IOstrelPdfPathService> pdfPathService,
                       std::shared_ptr<Shared::Services::IPdfService> pdfService,
                       std::shared_ptr<Shared::Services::IToastService> toastService, QObject* parent = nullptr);
    ~MouldInfoViewModel() override;

    [[nodiscard]] const MouldPtr& Mould() const noexcept { return _mould; }
    [[nodiscard]] FileList& Files() const noexcept { return *_files; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* SaveMouldCommand() const noexcept { return _saveMouldCommand; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* GeneratePDFCommand() const noexcept { return _generatePdfCommand; }
    [[nodiscard]] Shared::ViewModels::AsyncTextCommand* LaunchFileCommand() const noexcept { return _launchFileCommand; }

    [[nodiscard]] QString OstrelIdValidation() const { return _messages[OstrelIdRule]; }
    [[nodiscard]] QString NameValidation() const { return _messages[NameRule]; }
    [[nodiscard]] QString ServiceGroupValidation() const { return _messages[ServiceGroupRule]; }
    [[nodiscard]] QString MaterialValidation() const { return _messages[MaterialRule]; }
    [[nodiscard]] QString OrderValidation() const { return _messages[OrderRule]; }

    //! Without a mould complete at once; otherwise the mould use cases' save of the mould.
    [[nodiscard]] QCoro::Task<> SaveMould();
    //! Refills Files with the current mould's files in the folder service's order. When another
    //! reload starts before this one has its list, this one's list is dropped. Nothing for a mould
    //! without id (saved a moment ago, before the list reloaded it).
    [[nodiscard]] QCoro::Task<> ReloadFiles();
    //! Renders the mould's reports, saves them one after the other, then reloads Files. A failed
    //! save ends it (the files saved before stay); an incomplete report is saved as far as it
    //! goes and then announced. Nothing (and not executable) for a mould without id.
    [[nodiscard]] QCoro::Task<> GeneratePDF();
    //! Opens the file with the system's default application; a file that cannot be shown is
    //! told to the technician with the toast.
    [[nodiscard]] QCoro::Task<> LaunchFile(QString fullpath);

    //! False as soon as one of the five texts is blank (empty or white space only).
    [[nodiscard]] static bool CanMouldBeCreated(const QString& ostrelId, const QString& name,
                                                const QString& serviceGroupDisplayName, const QString& material,
                                                const QString& order);

signals:
    void MouldChanged();
    //! Never raised: the list object stays, its rows change.
    void FilesChanged();
    void ValidationChanged();

private:
    enum Rule { OstrelIdRule, NameRule, ServiceGroupRule, MaterialRule, OrderRule, RuleCount };

    [[nodiscard]] MouldViewModel* MouldObject() const noexcept { return _mould.get(); }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* FilesModel() const noexcept { return _files.get(); }
    [[nodiscard]] bool CanSave() const;
    //! Whether the form shows a mould that has its id: the PDF reports live in its folder.
    [[nodiscard]] bool HasStoredId() const;
    [[nodiscard]] QCoro::Task<> SelectAndReload(MouldPtr mould);
    void SetMould(MouldPtr mould);
    void Revalidate();
    void ReportFailure(const QString& what, const std::exception_ptr& failure);
    void ShowToast(const QString& body);

    std::shared_ptr<UseCases::IMouldUseCases> _mouldUseCases;
    std::shared_ptr<Shared::Services::IOstrelPdfPathService> _pdfPathService;
    std::shared_ptr<Shared::Services::IPdfService> _pdfService;
    std::shared_ptr<Shared::Services::IToastService> _toastService;
    MouldPtr _mould;
    std::unique_ptr<FileList> _files;
    std::uint64_t _reloadGeneration = 0;
    std::array<QString, RuleCount> _ruleTexts;
    std::array<QString, RuleCount> _messages;
    std::array<QMetaObject::Connection, 5> _mouldConnections;
    Shared::ViewModels::AsyncCommand* _saveMouldCommand;
    Shared::ViewModels::AsyncCommand* _generatePdfCommand;
    Shared::ViewModels::AsyncTextCommand* _launchFileCommand;
    Lumivast::Framework::Events::EventSubscription _selectSubscription;
};

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
