#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/AsyncCommand.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

#include "Lumivast.Framework/Events/EventSubscription.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {
class ChecklistEntryViewModel;
}
namespace Ostrel_ServiceApp::Core::Shared::Services {
class IChecklistProvider;
class ICrashReporter;
class IToastService;
class IMediaPicker;
class IUiDispatcher;
} // namespace Ostrel_ServiceApp::Core::Shared::Services

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image {

//! The photos of the selected entry's result, shared by every photo strip and the photo page:
//! takes a new photo and stores it with the result, opens one photo on the photo page, closes
//! that page and removes a photo. Lives for the whole run; used on the UI thread.
class ChecklistImageViewModel : public Shared::ViewModels::ViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistResultViewModel* SelectedChecklistResult READ
                   SelectedChecklistResultObject NOTIFY SelectedChecklistResultChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* Images READ ImagesModel CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Image::ImageViewModel* SelectedImage READ
                   SelectedImageObject NOTIFY SelectedImageChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* AddImageCommand READ AddImageCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* ShowImageCommand READ ShowImageCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* CloseImageCommand READ CloseImageCommand CONSTANT)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::AsyncCommand* RemoveImageCommand READ RemoveImageCommand CONSTANT)

public:
    using ChecklistProviderPtr = std::shared_ptr<Shared::Services::IChecklistProvider>;
    using MediaPickerPtr = std::shared_ptr<Shared::Services::IMediaPicker>;
    using CrashReporterPtr = std::shared_ptr<Shared::Services::ICrashReporter>;
    using ToastServicePtr = std::shared_ptr<Shared::Services::IToastService>;
    using UiDispatcherPtr = std::shared_ptr<Shared::Services::IUiDispatcher>;
    using ResultPtr = std::shared_ptr<ChecklistResultViewModel>;
    using ImagePtr = std::shared_ptr<ImageViewModel>;
    using ImageList = Shared::ViewModels::ObjectListModel<ImageViewModel>;
    using EntryPtr = std::shared_ptr<ChecklistEntryViewModel>;

    //! The page name of the photo page.
    static constexpr const char* PageName = "ChecklistImagePage";

    //! Subscribes to the selection of an entry through `Subscribe`, once the object is owned by a
    //! shared pointer (the subscriber is held weakly).
    ChecklistImageViewModel(NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
                            EventAggregatorPtr eventAggregator, ChecklistProviderPtr checklistProvider,
                            MediaPickerPtr mediaPicker, CrashReporterPtr crashReporter, UiDispatcherPtr uiDispatcher,
                            ToastServicePtr toastService, QObject* parent = nullptr);
    ~ChecklistImageViewModel() override;

    //! The view model as the application makes it: created and subscribed.
    [[nodiscard]] static std::shared_ptr<ChecklistImageViewModel> Create(
        NavigatorPtr navigationService, UserServicePtr userService, MapperServicePtr mapperService,
        EventAggregatorPtr eventAggregator, ChecklistProviderPtr checklistProvider, MediaPickerPtr mediaPicker,
        CrashReporterPtr crashReporter, UiDispatcherPtr uiDispatcher, ToastServicePtr toastService);

    [[nodiscard]] const ResultPtr& SelectedChecklistResult() const noexcept { return _selectedChecklistResult; }
    void SetSelectedChecklistResult(ResultPtr value);
    [[nodiscard]] ImageList& Images() const noexcept { return *_images; }
    [[nodiscard]] const ImagePtr& SelectedImage() const noexcept { return _selectedImage; }

    [[nodiscard]] Shared::ViewModels::AsyncCommand* AddImageCommand() const noexcept { return _addImageCommand; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* ShowImageCommand() const noexcept { return _showImageCommand; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* CloseImageCommand() const noexcept { return _closeImageCommand; }
    [[nodiscard]] Shared::ViewModels::AsyncCommand* RemoveImageCommand() const noexcept { return _removeImageCommand; }

    //! Runs the show command with the photo (one of `Images`); nothing while it runs.
    Q_INVOKABLE void showImage(QObject* image);
    //! Runs the remove command with the photo (the shown one); nothing while it runs.
    Q_INVOKABLE void removeImage(QObject* image);
    //! The command runs with its parameter, as the two above do.
    [[nodiscard]] QCoro::Task<> ShowImageAsync(ImagePtr image);
    [[nodiscard]] QCoro::Task<> RemoveImageAsync(ImagePtr image);

    //! The handler of the entry selection.
    void OnChecklistEntrySelected(const EntryPtr& entry);

signals:
    void SelectedChecklistResultChanged();
    void SelectedImageChanged();

private:
    [[nodiscard]] ChecklistResultViewModel* SelectedChecklistResultObject() const noexcept
    {
        return _selectedChecklistResult.get();
    }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* ImagesModel() const noexcept { return _images.get(); }
    [[nodiscard]] ImageViewModel* SelectedImageObject() const noexcept { return _selectedImage.get(); }
    //! The photo of `Images` or the shown one that is `object`.
    [[nodiscard]] ImagePtr ImageFor(const QObject* object) const;
    void SetSelectedImage(ImagePtr value);

    QCoro::Task<> AddImage();
    QCoro::Task<> ShowImage(ImagePtr image);
    void CloseImage();
    QCoro::Task<> CloseImageAsync();
    QCoro::Task<> RemoveImage(ImagePtr image);
    QCoro::Task<std::optional<QString>> ShowFilePicker();
    void SetImagesFromChecklistResult();

    ChecklistProviderPtr _checklistProvider;
    MediaPickerPtr _mediaPicker;
    CrashReporterPtr _crashReporter;
    UiDispatcherPtr _uiDispatcher;
    ToastServicePtr _toastService;
    ResultPtr _selectedChecklistResult;
    std::shared_ptr<ImageList> _images = std::make_shared<ImageList>();
    ImagePtr _selectedImage;
    // The parameter of the show and remove commands for the run they start.
    ImagePtr _pendingShow;
    ImagePtr _pendingRemoval;
    Shared::ViewModels::AsyncCommand* _addImageCommand;
    Shared::ViewModels::AsyncCommand* _showImageCommand;
    Shared::ViewModels::AsyncCommand* _closeImageCommand;
    Shared::ViewModels::AsyncCommand* _removeImageCommand;
    Lumivast::Framework::Events::EventSubscription _entrySubscription;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Image
