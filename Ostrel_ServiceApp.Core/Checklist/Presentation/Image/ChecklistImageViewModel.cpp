/*
 * Feeds the photo strip and the photo page from the selected result. A selection stores the result
 * and rebuilds _images from its photos in reverse order; adding and removing go through the
 * checklist provider, have it reload the result's photos and then rebuild the strip the same way.
 * The show and remove commands take no argument, so their callers put the photo in _pendingShow or
 * _pendingRemoval just before starting them. Changes of the selected result by an event and of the
 * strip run through the UI dispatcher, guarded by a QPointer.
 */
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ChecklistImageViewModel.h"

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistEntryViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Events/SelectChecklistEntryEvent.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/INavigator.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ErrorToast.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMediaPicker.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IUiDispatcher.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include "Lumivast.Common/Extensions/TaskExtensions.h"
#include "Lumivast.Common/SimpleContracts.h"

#include <QPointer>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image {

using Lumivast::Common::Extensions::TaskExtensions;
using Lumivast::Common::SimpleContracts;
using Shared::Events::SelectChecklistEntryEvent;
using Shared::ViewModels::AsyncCommand;

// The show and remove lambdas empty their slot with std::exchange as they start, so a photo serves
// one run and is not kept alive by the slot afterwards.
ChecklistImageViewModel::ChecklistImageViewModel(NavigatorPtr navigationService, UserServicePtr userService,
                                                 MapperServicePtr mapperService, EventAggregatorPtr eventAggregator,
                                                 ChecklistProviderPtr checklistProvider, MediaPickerPtr mediaPicker,
                                                 CrashReporterPtr crashReporter, UiDispatcherPtr uiDispatcher,
                                                 ToastServicePtr toastService, QObject* parent)
    : ViewModelBase(std::move(navigationService), std::move(userService), std::move(mapperService),
                    std::move(eventAggregator), parent)
    , _checklistProvider(SimpleContracts::NotNull(std::move(checklistProvider)))
    , _mediaPicker(SimpleContracts::NotNull(std::move(mediaPicker)))
    , _crashReporter(SimpleContracts::NotNull(std::move(crashReporter)))
    , _uiDispatcher(SimpleContracts::NotNull(std::move(uiDispatcher)))
    , _toastService(SimpleContracts::NotNull(std::move(toastService)))
    , _addImageCommand(new AsyncCommand([this] { return AddImage(); }, {}, this))
    , _showImageCommand(new AsyncCommand([this] { return ShowImage(std::exchange(_pendingShow, {})); }, {}, this))
    , _closeImageCommand(new AsyncCommand([this] { return CloseImageAsync(); }, {}, this))
    , _removeImageCommand(new AsyncCommand([this] { return RemoveImage(std::exchange(_pendingRemoval, {})); }, {}, this))
{
    Shared::ViewModels::KeepCppOwnership(this);
    Shared::ViewModels::KeepCppOwnership(_images.get());
    // A photo that could not be stored is not shown; the technician learns why.
    connect(_addImageCommand, &AsyncCommand::failed, this,
            [this](const QString& message) { Shared::Services::ShowErrorToast(*_toastService, message); });
}

ChecklistImageViewModel::~ChecklistImageViewModel() = default;

std::shared_ptr<ChecklistImageViewModel> ChecklistImageViewModel::Create(
    NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
    EventAggregatorPtr eventAggregator, ChecklistProviderPtr checklistProvider, MediaPickerPtr mediaPicker,
    CrashReporterPtr crashReporter, UiDispatcherPtr uiDispatcher, ToastServicePtr toastService)
{
    auto viewModel = std::make_shared<ChecklistImageViewModel>(
        std::move(navigationService), std::move(userService), std::move(mapperService), std::move(eventAggregator),
        std::move(checklistProvider), std::move(mediaPicker), std::move(crashReporter), std::move(uiDispatcher),
        std::move(toastService));
    // Without an event aggregator nothing is subscribed, and OnChecklistEntrySelected runs only
    // when it is called directly.
    if (viewModel->EventAggregator())
        viewModel->_entrySubscription = viewModel->EventAggregator()->Subscribe<SelectChecklistEntryEvent>(
            std::weak_ptr<ChecklistImageViewModel>(viewModel), &ChecklistImageViewModel::OnChecklistEntrySelected);
    return viewModel;
}

void ChecklistImageViewModel::SetSelectedChecklistResult(ResultPtr value)
{
    if (_selectedChecklistResult == value)
        return;
    _selectedChecklistResult = std::move(value);
    Q_EMIT SelectedChecklistResultChanged();
}

void ChecklistImageViewModel::SetSelectedImage(ImagePtr value)
{
    if (_selectedImage == value)
        return;
    _selectedImage = std::move(value);
    Q_EMIT SelectedImageChanged();
}

void ChecklistImageViewModel::OnChecklistEntrySelected(const EntryPtr& entry)
{
    // No entry counts as an entry without result; either way the strip shows no photos rather
    // than those of the entry selected before, whose add and remove would do nothing.
    ResultPtr result = entry ? entry->Result() : nullptr;
    // Taken before the lambda below moves `result` away; after that the local pointer is null and
    // could no longer choose the branch.
    const bool hasResult = result != nullptr;
    const QPointer<ChecklistImageViewModel> self(this);
    _uiDispatcher->Invoke([self, result = std::move(result)]() mutable {
        if (self)
            self->SetSelectedChecklistResult(std::move(result));
    });
    if (hasResult)
        SetImagesFromChecklistResult();
    else
        _uiDispatcher->Invoke([self] {
            // Looks at the selection again when it runs: if a result has been selected in the
            // meantime, its photos must not be cleared.
            if (self && !self->_selectedChecklistResult)
                self->_images->Clear();
        });
}

void ChecklistImageViewModel::SetImagesFromChecklistResult()
{
    const QPointer<ChecklistImageViewModel> self(this);
    _uiDispatcher->Invoke([self] {
        // The result is read when the dispatcher runs this, not when it was asked for, so the
        // strip follows the selection of that moment. Without a selection the strip is left as it
        // is.
        if (!self || !self->_selectedChecklistResult)
            return;
        QList<ImagePtr> reversed;
        // A result may hold no list at all, since a setter can put none there; the strip is then
        // reset to empty.
        if (const auto& images = self->_selectedChecklistResult->Images()) {
            reversed.reserve(images->Count());
            // Walks from the end to the start, decrementing before each read because end() is no
            // element: photos a, b, c become c, b, a.
            for (auto it = images->end(); it != images->begin();)
                reversed.append(*--it);
        }
        self->_images->Reset(std::move(reversed));
    });
}

// Turns the raw object that QML passes into the shared pointer that owns it. The strip is searched
// first, then the shown photo, which may have left the strip when it was rebuilt. An object found
// in neither gives an empty pointer.
ChecklistImageViewModel::ImagePtr ChecklistImageViewModel::ImageFor(const QObject* object) const
{
    if (ImagePtr image = _images->ItemFor(object))
        return image;
    if (object && _selectedImage && _selectedImage.get() == object)
        return _selectedImage;
    return {};
}

void ChecklistImageViewModel::showImage(QObject* image)
{
    // Checked before the slot is filled, so a tap during a run leaves no photo behind that no run
    // would pick up.
    if (!_showImageCommand->CanExecute())
        return;
    _pendingShow = ImageFor(image);
    _showImageCommand->execute();
}

void ChecklistImageViewModel::removeImage(QObject* image)
{
    if (!_removeImageCommand->CanExecute())
        return;
    // An object that ImageFor does not know gives an empty pointer, and RemoveImage then ends
    // without calling the provider.
    _pendingRemoval = ImageFor(image);
    _removeImageCommand->execute();
}

QCoro::Task<> ChecklistImageViewModel::ShowImageAsync(ImagePtr image)
{
    if (!_showImageCommand->CanExecute())
        co_return;
    // The slot must be filled before ExecuteAsync, whose lambda reads it from there.
    _pendingShow = std::move(image);
    QCoro::Task<> run = _showImageCommand->ExecuteAsync();
    co_await std::move(run);
}

QCoro::Task<> ChecklistImageViewModel::RemoveImageAsync(ImagePtr image)
{
    if (!_removeImageCommand->CanExecute())
        co_return;
    _pendingRemoval = std::move(image);
    QCoro::Task<> run = _removeImageCommand->ExecuteAsync();
    co_await std::move(run);
}

// An exception from the picker is reported and turned into nullopt, so AddImage treats a failed
// capture like one without a photo and no error toast appears.
QCoro::Task<std::optional<QString>> ChecklistImageViewModel::ShowFilePicker()
{
    try {
        QCoro::Task<std::optional<QString>> capture = _mediaPicker->CapturePhotoAsync();
        std::optional<QString> path = co_await std::move(capture);
        co_return path;
    } catch (...) {
        _crashReporter->CaptureException(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<> ChecklistImageViewModel::AddImage()
{
    // The photo belongs to the result the technician started from, even when another entry is
    // selected while the camera is open.
    const ResultPtr result = _selectedChecklistResult;
    // A result with an empty id, as a newly created one has, ends the run before the camera opens.
    if (!result || result->Id().isNull())
        co_return;
    QCoro::Task<std::optional<QString>> picking = ShowFilePicker();
    const std::optional<QString> path = co_await std::move(picking);
    if (!path || path->trimmed().isEmpty())
        co_return;
    // Nothing is caught here: an error in storing or reloading leaves the coroutine and reaches
    // the technician through the failed signal of the add command. The local `result` keeps the
    // object alive across the waits.
    QCoro::Task<> storing = _checklistProvider->AddImageToChecklistResult(*path, *result);
    co_await std::move(storing);
    QCoro::Task<> reloading = _checklistProvider->InitImagesForChecklistResult(result);
    co_await std::move(reloading);
    // Rebuilds from the current selection, not from `result`. If the photo was started on entry A
    // and B is selected by now, it is stored and reloaded for A while the strip shows B's photos.
    SetImagesFromChecklistResult();
}

QCoro::Task<> ChecklistImageViewModel::ShowImage(ImagePtr image)
{
    // Set before navigating, so the photo page finds its photo when it opens.
    SetSelectedImage(std::move(image));
    QCoro::Task<Shared::Navigation::NavigationResult> navigating =
        NavigationService()->NavigateAsync(QString::fromLatin1(PageName));
    co_await std::move(navigating);
}

// Clears the shown photo at once but does not wait for the navigation back, which is started
// through the dispatcher; RemoveImage therefore ends without depending on how that navigation
// turns out.
void ChecklistImageViewModel::CloseImage()
{
    SetSelectedImage({});
    const QPointer<ChecklistImageViewModel> self(this);
    _uiDispatcher->Invoke([self] {
        if (!self)
            return;
        TaskExtensions::FireAndForget([navigator = self->NavigationService()]() -> QCoro::Task<> {
            QCoro::Task<Shared::Navigation::NavigationResult> back = navigator->GoBackAsync();
            co_await std::move(back);
        });
    });
}

// Does the same as CloseImage, but the back navigation is awaited, so the close command's task
// lasts until it has ended.
QCoro::Task<> ChecklistImageViewModel::CloseImageAsync()
{
    SetSelectedImage({});
    QCoro::Task<Shared::Navigation::NavigationResult> back = NavigationService()->GoBackAsync();
    co_await std::move(back);
}

QCoro::Task<> ChecklistImageViewModel::RemoveImage(ImagePtr image)
{
    // Held for the whole run, so removal and reload work on the same result even when another
    // entry is selected during the waits.
    const ResultPtr result = _selectedChecklistResult;
    if (!result || !image)
        co_return;
    // The removal runs without an observer above it (a tap on the page), so its failure goes to
    // the crash reporter; the page stays open then.
    bool removed = false;
    try {
        QCoro::Task<> removing = _checklistProvider->RemoveImageFromChecklistResult(*image, *result);
        co_await std::move(removing);
        // Set between the two steps to tell their failures apart: if the removal throws, it stays
        // false and the page stays open; if only the reload throws, the photo is already removed,
        // so the strip is still rebuilt from what the result holds and the page closes.
        removed = true;
        QCoro::Task<> reloading = _checklistProvider->InitImagesForChecklistResult(result);
        co_await std::move(reloading);
    } catch (...) {
        _crashReporter->CaptureException(std::current_exception());
    }
    if (!removed)
        co_return;
    SetImagesFromChecklistResult();
    CloseImage();
}

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image
