/*
 * Runs the mould information form: a selection event sets the mould, which re-checks the mandatory
 * fields, updates the commands and lists the mould's PDF files. Each change of a checked field
 * comes back through Revalidate, which feeds both the messages and the save command. The
 * asynchronous methods copy what they need into locals before they wait, because the selection or
 * the form itself can change in the meantime; afterwards they test a guarded pointer before
 * touching members. A generation counter decides which of several overlapping listings may fill
 * the file list.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldInfoViewModel.h"

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/UseCases/IMouldUseCases.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectMouldEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Localization/TextResource.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelPdfPathService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IPdfService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ErrorToast.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IToastService.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exception.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

using Checklist::Presentation::PDF::FileViewModel;
using Lumivast::Common::Debugging::Logger;
using Lumivast::Common::Extensions::TaskExtensions;
using Lumivast::Common::SimpleContracts;
using Shared::Localization::TextResource;
using Shared::ViewModels::AsyncCommand;
using Shared::ViewModels::AsyncTextCommand;

namespace {

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

MouldInfoViewModel::MouldInfoViewModel(NavigatorPtr navigationService, UserServicePtr userService,
                                       MapperServicePtr mapperService, EventAggregatorPtr eventAggregator,
                                       std::shared_ptr<UseCases::IMouldUseCases> mouldUseCases,
                                       std::shared_ptr<Shared::Services::IOstrelPdfPathService> pdfPathService,
                                       std::shared_ptr<Shared::Services::IPdfService> pdfService,
                                       std::shared_ptr<Shared::Services::IToastService> toastService, QObject* parent)
    : ViewModelBase(std::move(navigationService), std::move(userService), std::move(mapperService),
                    std::move(eventAggregator), parent)
    , _mouldUseCases(std::move(mouldUseCases))
    , _pdfPathService(std::move(pdfPathService))
    , _pdfService(std::move(pdfService))
    , _toastService(std::move(toastService))
    , _files(std::make_unique<FileList>())
    , _saveMouldCommand(new AsyncCommand([this] { return SaveMould(); }, [this] { return CanSave(); }, this))
    , _generatePdfCommand(new AsyncCommand([this] { return GeneratePDF(); }, [this] { return HasStoredId(); }, this))
    , _launchFileCommand(new AsyncTextCommand([this](QString path) { return LaunchFile(std::move(path)); }, {}, this))
{
    // The checks stand before the subscription, so no event reaches a form that lacks one of its
    // services.
    SimpleContracts::RequiresNotNull(EventAggregator(), QStringLiteral("eventAggregator"));
    SimpleContracts::RequiresNotNull(_mouldUseCases, QStringLiteral("mouldUseCases"));
    SimpleContracts::RequiresNotNull(_pdfPathService, QStringLiteral("pdfPathService"));
    SimpleContracts::RequiresNotNull(_pdfService, QStringLiteral("pdfService"));
    SimpleContracts::RequiresNotNull(_toastService, QStringLiteral("toastService"));

    // The texts are read once and stored by Rule. Revalidate puts its field values in the same
    // order, so a new rule needs its place in the enum, here and there.
    _ruleTexts[OstrelIdRule] = TextResource::MouldViewModelOstrelIdNull();
    _ruleTexts[NameRule] = TextResource::MouldViewModelNameNull();
    _ruleTexts[ServiceGroupRule] = TextResource::MouldViewModelSelectedServiceGroup();
    _ruleTexts[MaterialRule] = TextResource::MouldViewModelMaterialNull();
    _ruleTexts[OrderRule] = TextResource::MouldViewModelOrderNull();

    // A braced list needs one element type, hence the cast of the text command. The text carried
    // by a command's failed signal becomes the toast.
    for (AsyncCommand* command : {_saveMouldCommand, _generatePdfCommand, static_cast<AsyncCommand*>(_launchFileCommand)})
        connect(command, &AsyncCommand::failed, this, &MouldInfoViewModel::ShowToast);

    const QPointer<MouldInfoViewModel> self(this);
    _selectSubscription = EventAggregator()->Subscribe<Shared::Events::SelectMouldEvent>([self](const MouldPtr& mould) {
        // Nothing awaits this task, which is why SelectAndReload handles listing failures itself.
        if (self)
            TaskExtensions::FireAndForget(self->SelectAndReload(mould));
    });
}

MouldInfoViewModel::~MouldInfoViewModel()
{
    for (const QMetaObject::Connection& connection : _mouldConnections)
        QObject::disconnect(connection);
}

bool MouldInfoViewModel::CanMouldBeCreated(const QString& ostrelId, const QString& name,
                                           const QString& serviceGroupDisplayName, const QString& material,
                                           const QString& order)
{
    return !IsBlank(ostrelId) && !IsBlank(name) && !IsBlank(serviceGroupDisplayName) && !IsBlank(material)
           && !IsBlank(order);
}

bool MouldInfoViewModel::CanSave() const
{
    if (!_mould)
        return false;
    // Without a chosen group an empty name is passed on, so a missing group blocks saving just
    // like a blank field.
    const auto& group = _mould->SelectedServiceGroup();
    return CanMouldBeCreated(_mould->OstrelId(), _mould->Name(), group ? group->DisplayName : QString(),
                             _mould->Material(), _mould->Order());
}

QCoro::Task<> MouldInfoViewModel::SaveMould()
{
    if (!_mould)
        co_return;
    // The locals keep the mould and the use cases alive while the save is suspended; a new
    // selection may replace _mould in that time.
    const MouldPtr mould = _mould;
    const std::shared_ptr<UseCases::IMouldUseCases> useCases = _mouldUseCases;
    QCoro::Task<Shared::UseCases::UseCaseResult> saving = useCases->SaveMould(mould);
    co_await std::move(saving);
}

bool MouldInfoViewModel::HasStoredId() const
{
    return _mould && !_mould->Id().isNull();
}

QCoro::Task<> MouldInfoViewModel::ReloadFiles()
{
    if (!_mould)
        co_return;
    // Counted up before the id check, so showing a mould without id also invalidates a listing
    // still under way. Example: listing 1 waits, another selection starts listing 2; when the
    // result of 1 arrives, 1 differs from 2 and it is dropped.
    const std::uint64_t generation = ++_reloadGeneration;
    const QPointer<MouldInfoViewModel> self(this);
    const std::shared_ptr<Shared::Services::IOstrelPdfPathService> pathService = _pdfPathService;
    // Emptied before the wait, so the files of the previous mould do not stand under the new one
    // while the folder is read.
    _files->Clear();
    // A mould saved a moment ago has no id until the list reloads it: its folder is not known.
    if (!HasStoredId())
        co_return;
    QCoro::Task<QList<Shared::Services::PdfFileEntry>> listing = pathService->GetFilePathsForMouldId(_mould->Id());
    // After this wait self has to be tested first: the generation is a member, and the object may
    // be gone.
    const QList<Shared::Services::PdfFileEntry> entries = co_await std::move(listing);
    // A later reload (another mould, or the same one after new files) owns the list now.
    if (!self || generation != _reloadGeneration)
        co_return;
    QList<FileList::Item> items;
    items.reserve(entries.size());
    for (const Shared::Services::PdfFileEntry& entry : entries) {
        auto item = std::make_shared<FileViewModel>();
        item->SetFileName(entry.FileName);
        item->SetFullPath(entry.FullPath);
        items.append(std::move(item));
    }
    _files->AddRange(items);
}

QCoro::Task<> MouldInfoViewModel::GeneratePDF()
{
    if (!HasStoredId())
        co_return;
    const MouldPtr mould = _mould;
    // Taken before the first wait: the documents go to the folder of the mould that was rendered,
    // even when another one is selected by then.
    const QUuid mouldId = mould->Id();
    const QPointer<MouldInfoViewModel> self(this);
    const std::shared_ptr<Shared::Services::IPdfService> pdfService = _pdfService;
    const std::shared_ptr<Shared::Services::IOstrelPdfPathService> pathService = _pdfPathService;

    QCoro::Task<Shared::Pdf::PdfReport> rendering = pdfService->GeneratePDFsForMould(mould);
    const Shared::Pdf::PdfReport report = co_await std::move(rendering);
    for (const Shared::Pdf::PdfReportDocument& document : report.Documents) {
        // An exception from a save leaves the coroutine here, so the remaining documents, the
        // reload and the notice about an incomplete report are skipped.
        QCoro::Task<> saving = pathService->SavePDF(document.Bytes, document.FileName, mouldId);
        co_await std::move(saving);
    }
    // Up to this point only locals were used, so rendering and saving finish even if the form is
    // destroyed. Everything below needs its members.
    if (!self)
        co_return;
    // Lists the files of the mould shown now, which need not be the one just rendered.
    QCoro::Task<> reloading = ReloadFiles();
    co_await std::move(reloading);
    // The reload was another wait, so the form is tested once more.
    if (self && report.Incomplete)
        self->ShowToast(QStringLiteral("Der PDF-Bericht ist unvollständig: %1").arg(report.Reason));
}

QCoro::Task<> MouldInfoViewModel::LaunchFile(QString fullpath)
{
    const std::shared_ptr<Shared::Services::IOstrelPdfPathService> pathService = _pdfPathService;
    const QPointer<MouldInfoViewModel> self(this);
    // Read before the path is moved away, for use in the toast: "reports/a.pdf" gives "a.pdf".
    const QString fileName = QFileInfo(fullpath).fileName();
    QCoro::Task<bool> launching = pathService->LaunchFile(std::move(fullpath));
    const bool launched = co_await std::move(launching);
    // Only a false result is reported here; an exception passes on to the awaiting caller.
    if (!launched && self)
        self->ShowToast(QStringLiteral("Der PDF-Bericht %1 konnte nicht geöffnet werden.").arg(fileName));
}

QCoro::Task<> MouldInfoViewModel::SelectAndReload(MouldPtr mould)
{
    const QPointer<MouldInfoViewModel> self(this);
    // Runs before the first suspension, so the form already shows the mould when the event handler
    // returns. For the mould already shown this does nothing, yet its files are listed again.
    SetMould(std::move(mould));
    try {
        QCoro::Task<> reloading = ReloadFiles();
        co_await std::move(reloading);
    } catch (...) {
        if (self)
            self->ReportFailure(QStringLiteral("listing the PDF files"), std::current_exception());
    }
}

void MouldInfoViewModel::SetMould(MouldPtr mould)
{
    if (_mould == mould)
        return;
    // The handles may be empty or already disconnected, when no mould was shown before;
    // disconnecting them again is harmless.
    for (QMetaObject::Connection& connection : _mouldConnections)
        QObject::disconnect(connection);
    // The mould shown before may have no other owner: it lives until the form's bindings have
    // moved to the new one, so that none of them reads a mould being destroyed.
    const MouldPtr previous = std::exchange(_mould, std::move(mould));
    if (_mould) {
        MouldViewModel* m = _mould.get();
        // The chosen service group is a step of a checked path: replacing it re-checks too.
        _mouldConnections = {
            connect(m, &MouldViewModel::OstrelIdChanged, this, &MouldInfoViewModel::Revalidate),
            connect(m, &MouldViewModel::NameChanged, this, &MouldInfoViewModel::Revalidate),
            connect(m, &MouldViewModel::SelectedServiceGroupChanged, this, &MouldInfoViewModel::Revalidate),
            connect(m, &MouldViewModel::MaterialChanged, this, &MouldInfoViewModel::Revalidate),
            connect(m, &MouldViewModel::OrderChanged, this, &MouldInfoViewModel::Revalidate),
        };
    }
    emit MouldChanged();
    // HasStoredId depends on the mould just exchanged, so the command has to ask it again.
    _generatePdfCommand->Reevaluate();
    Revalidate();
}

// Works out all five messages and compares them as a set, so one change raises at most one
// ValidationChanged. Example: emptying the name of a complete mould fills only the NameRule entry,
// and the signal goes out once.
void MouldInfoViewModel::Revalidate()
{
    // Without a mould the messages stay empty, so an empty form shows no complaints.
    std::array<QString, RuleCount> messages;
    if (_mould) {
        const auto& group = _mould->SelectedServiceGroup();
        const std::array<QString, RuleCount> values = {_mould->OstrelId(), _mould->Name(),
                                                       group ? group->DisplayName : QString(), _mould->Material(),
                                                       _mould->Order()};
        for (int rule = 0; rule < RuleCount; ++rule)
            messages[rule] = IsBlank(values[rule]) ? _ruleTexts[rule] : QStringLiteral("");
    }
    if (messages != _messages) {
        _messages = messages;
        emit ValidationChanged();
    }
    // Outside the comparison on purpose: going from no mould to a complete one leaves all messages
    // empty, but CanSave turns from false to true.
    _saveMouldCommand->Reevaluate();
}

void MouldInfoViewModel::ReportFailure(const QString& what, const std::exception_ptr& failure)
{
    // The log receives the full exception text, the technician only its message.
    Logger::Error(QStringLiteral("The mould information form failed %1: %2")
                      .arg(what, Lumivast::Common::System::ExceptionFullText(failure)));
    ShowToast(Lumivast::Common::System::ExceptionMessage(failure));
}

void MouldInfoViewModel::ShowToast(const QString& body)
{
    Shared::Services::ShowErrorToast(*_toastService, body);
}

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
