/*
 * Gives C++ and QML two views of the same entry state: C++ works with shared pointers, while QML
 * reads raw pointers through the private getters named in the property declarations. The linked
 * objects have no WRITE accessor, so only C++ can attach or replace them, whereas the texts, the
 * type and the selection can be written from both sides. Bindings read a property again when its
 * signal is raised, which is why writes to these values must go through the setters.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistResultViewModel.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/Enums/ScreenEnums.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

// The property of type ChecklistViewModel* needs the complete class in the code moc generates,
// while this header only declares it; the macro adds the include there and not here.
Q_MOC_INCLUDE("Ostrel_ServiceApp.Core/Checklist/Presentation/ChecklistViewModel.h")

namespace Ostrel_ServiceApp::Core::Checklist::Presentation {

// Enough for the weak pointer and the raw pointer below; code that calls into the checklist has to
// include its header.
class ChecklistViewModel;

//! One entry of a checklist: what the technician is asked to do, its result on the open mould,
//! and whether the frame has it selected. Id, order, measurement amount and picture id are plain;
//! the rest notifies on a real change. `Checklist` is a back reference to the owning checklist,
//! which does not keep it alive.
class ChecklistEntryViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid Id READ Id NOTIFY IdChanged)
    Q_PROPERTY(int Order READ Order NOTIFY OrderChanged)
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY NameChanged)
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY TextChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::Enums::ChecklistType Type READ Type WRITE SetType NOTIFY TypeChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistResultViewModel* Result READ ResultObject NOTIFY ResultChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::ChecklistViewModel* Checklist READ ChecklistObject NOTIFY ChecklistChanged)
    Q_PROPERTY(QString Annotation READ Annotation WRITE SetAnnotation NOTIFY AnnotationChanged)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE SetIsSelected NOTIFY IsSelectedChanged)
    Q_PROPERTY(QString SwitchLabel READ SwitchLabel WRITE SetSwitchLabel NOTIFY SwitchLabelChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Image::ImageViewModel* Image READ ImageObject NOTIFY ImageChanged)

public:
    using ChecklistType = Shared::Enums::ChecklistType;
    using ResultPtr = std::shared_ptr<ChecklistResultViewModel>;
    using ChecklistPtr = std::shared_ptr<ChecklistViewModel>;
    using ImagePtr = std::shared_ptr<Image::ImageViewModel>;

    explicit ChecklistEntryViewModel(QObject* parent = nullptr);
    ~ChecklistEntryViewModel() override;

    [[nodiscard]] QUuid Id() const { return _id; }
    void SetId(const QUuid& value) { _id = value; }
    //! Position in the checklist, counted from 0.
    [[nodiscard]] std::int32_t Order() const { return _order; }
    // Raises no signal, so a binding that has already read the order keeps the old number; set it
    // before the entry is shown.
    void SetOrder(std::int32_t value) { _order = value; }
    // Not a property, like the picture id below, so only C++ can read it; nullopt means that no
    // amount was set.
    [[nodiscard]] std::optional<std::int32_t> MeasurementAmount() const { return _measurementAmount; }
    void SetMeasurementAmount(std::optional<std::int32_t> value) { _measurementAmount = value; }
    [[nodiscard]] std::optional<QUuid> BlobId() const { return _blobId; }
    void SetBlobId(std::optional<QUuid> value) { _blobId = value; }

    [[nodiscard]] QString Name() const { return _name; }
    void SetName(const QString& value);
    [[nodiscard]] QString Text() const { return _text; }
    void SetText(const QString& value);
    [[nodiscard]] ChecklistType Type() const { return _type; }
    void SetType(ChecklistType value);
    // A reference to the member itself: it shows the new pointer after SetResult, so copy it to
    // hold on to the earlier result.
    [[nodiscard]] const ResultPtr& Result() const { return _result; }
    void SetResult(ResultPtr value);
    // Null when no checklist was set or it has been destroyed; otherwise the returned pointer
    // keeps the checklist alive for as long as the caller holds it.
    [[nodiscard]] ChecklistPtr Checklist() const { return _checklist.lock(); }
    void SetChecklist(const ChecklistPtr& value);
    [[nodiscard]] QString Annotation() const { return _annotation; }
    void SetAnnotation(const QString& value);
    [[nodiscard]] bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool value);
    [[nodiscard]] QString SwitchLabel() const { return _switchLabel; }
    void SetSwitchLabel(const QString& value);
    [[nodiscard]] const ImagePtr& Image() const { return _image; }
    void SetImage(ImagePtr value);

signals:
    //! Never raised: the id and the order are plain.
    void IdChanged();
    void OrderChanged();
    void NameChanged();
    void TextChanged();
    void TypeChanged();
    void ResultChanged();
    void ChecklistChanged();
    void AnnotationChanged();
    void IsSelectedChanged();
    void SwitchLabelChanged();
    void ImageChanged();

private:
    // QML gets the bare pointer while the entry keeps its share of the ownership; after a
    // replacement the old pointer lives on only if another owner remains.
    [[nodiscard]] ChecklistResultViewModel* ResultObject() const { return _result.get(); }
    [[nodiscard]] ChecklistViewModel* ChecklistObject() const;
    [[nodiscard]] Image::ImageViewModel* ImageObject() const { return _image.get(); }

    QUuid _id;
    // The default equals the first position, so an entry whose order was never set looks like the
    // first one.
    std::int32_t _order = 0;
    std::optional<std::int32_t> _measurementAmount;
    std::optional<QUuid> _blobId;
    QString _name = QStringLiteral("");
    QString _text = QStringLiteral("");
    ChecklistType _type = ChecklistType::Normal;
    // Null until SetResult is called, so QML bindings have to cope with an entry that has no
    // result.
    ResultPtr _result;
    // Weak because the checklist owns its entries: a shared pointer back to it would form a cycle,
    // and neither would be freed.
    std::weak_ptr<ChecklistViewModel> _checklist;
    QString _annotation = QStringLiteral("");
    bool _isSelected = false;
    QString _switchLabel = QStringLiteral("");
    ImagePtr _image;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation
