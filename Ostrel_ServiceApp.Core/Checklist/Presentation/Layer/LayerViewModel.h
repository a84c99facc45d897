/*
 * Declares the editable state of one layer result and the two ways into it. C++ code uses typed
 * accessors with optionals and shared pointers; QML uses the properties, whose private adapters
 * convert a `QVariant` or raw pointer and then call the same typed setters, so both ways raise the
 * same signals. The provider fills ids, captions, lists and values first and then calls
 * `EnableAutoSave`, after which each of the connected signals requests a save. The saver writes
 * the id of the stored record back through `SetLayerResultId`.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Layer/LayerDropdownViewModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ObjectListModel.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/OptionalVariant.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Services {
// The forward declaration is enough for the weak pointer below; code that calls the provider needs
// its full header.
class IChecklistProvider;
}
namespace Ostrel_ServiceApp::Core::Shared::ViewModels {
// Only a pointer to it is kept here, so users of this header need not include the saver.
class SerialSaver;
}

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer {

//! The result of a layer entry: a left side and an optional right side, each with a choice from
//! its list and three values (mm); the chosen top option's `HasRightSide` tells whether the right
//! side applies. Ids and captions are plain; values, lists and choices notify. Once the checklist
//! provider has built it, every change saves it through the provider.
class LayerViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LabelDropdownTop READ LabelDropdownTop CONSTANT)
    Q_PROPERTY(QString LabelDropdownLeft READ LabelDropdownLeft CONSTANT)
    Q_PROPERTY(QString LabelDropdownRight READ LabelDropdownRight CONSTANT)
    Q_PROPERTY(QString LabelInputLeft0 READ LabelInputLeft0 CONSTANT)
    Q_PROPERTY(QString LabelInputLeft1 READ LabelInputLeft1 CONSTANT)
    Q_PROPERTY(QString LabelInputLeft2 READ LabelInputLeft2 CONSTANT)
    Q_PROPERTY(QString LabelInputRight0 READ LabelInputRight0 CONSTANT)
    Q_PROPERTY(QString LabelInputRight1 READ LabelInputRight1 CONSTANT)
    Q_PROPERTY(QString LabelInputRight2 READ LabelInputRight2 CONSTANT)
    Q_PROPERTY(QVariant ValueLeft0 READ ValueLeft0Variant WRITE SetValueLeft0Variant NOTIFY ValueLeft0Changed)
    Q_PROPERTY(QVariant ValueLeft1 READ ValueLeft1Variant WRITE SetValueLeft1Variant NOTIFY ValueLeft1Changed)
    Q_PROPERTY(QVariant ValueLeft2 READ ValueLeft2Variant WRITE SetValueLeft2Variant NOTIFY ValueLeft2Changed)
    Q_PROPERTY(QVariant ValueRight0 READ ValueRight0Variant WRITE SetValueRight0Variant NOTIFY ValueRight0Changed)
    Q_PROPERTY(QVariant ValueRight1 READ ValueRight1Variant WRITE SetValueRight1Variant NOTIFY ValueRight1Changed)
    Q_PROPERTY(QVariant ValueRight2 READ ValueRight2Variant WRITE SetValueRight2Variant NOTIFY ValueRight2Changed)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* DropdownTop READ DropdownTopModel NOTIFY DropdownTopChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* DropdownLeft READ DropdownLeftModel NOTIFY DropdownLeftChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Shared::ViewModels::ObjectListModelBase* DropdownRight READ DropdownRightModel NOTIFY DropdownRightChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Layer::LayerDropdownViewModel* SelectedDropdownTop READ SelectedDropdownTopObject WRITE SetSelectedDropdownTopObject NOTIFY SelectedDropdownTopChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Layer::LayerDropdownViewModel* SelectedDropdownLeft READ SelectedDropdownLeftObject WRITE SetSelectedDropdownLeftObject NOTIFY SelectedDropdownLeftChanged)
    Q_PROPERTY(Ostrel_ServiceApp::Core::Checklist::Presentation::Layer::LayerDropdownViewModel* SelectedDropdownRight READ SelectedDropdownRightObject WRITE SetSelectedDropdownRightObject NOTIFY SelectedDropdownRightChanged)

public:
    using DropdownPtr = std::shared_ptr<LayerDropdownViewModel>;
    using DropdownList = Shared::ViewModels::ObjectListModel<LayerDropdownViewModel>;
    using DropdownListPtr = std::shared_ptr<DropdownList>;

    explicit LayerViewModel(QObject* parent = nullptr);
    ~LayerViewModel() override;

    //! Saves through the provider: nothing while `ChecklistResultId` is empty or no left option
    //! is chosen; otherwise the provider creates or updates the record and its id is kept in
    //! `LayerResultId`. Saves of this view model run one after the other.
    [[nodiscard]] QCoro::Task<> CreateOrUpdateLayerResult();
    //! Switches saving on every change on, through `provider`; called by the provider once it
    //! has filled the view model, so filling it saves nothing.
    void EnableAutoSave(std::weak_ptr<Shared::Services::IChecklistProvider> provider);
    //! Completes once no save of this view model runs.
    [[nodiscard]] QCoro::Task<> WhenSaved();

    // The four ids have plain setters without a signal, so changing one neither informs QML nor
    // requests a save.
    [[nodiscard]] QUuid LayerEntryId() const { return _layerEntryId; }
    void SetLayerEntryId(const QUuid& value) { _layerEntryId = value; }
    [[nodiscard]] QUuid LayerResultId() const { return _layerResultId; }
    // Also handed to the saver in the constructor, which is how the provider's record id arrives
    // here. As it emits nothing, storing the id after a save does not start another one.
    void SetLayerResultId(const QUuid& value) { _layerResultId = value; }
    [[nodiscard]] QUuid ChecklistEntryId() const { return _checklistEntryId; }
    void SetChecklistEntryId(const QUuid& value) { _checklistEntryId = value; }
    [[nodiscard]] QUuid ChecklistResultId() const { return _checklistResultId; }
    // A null id holds back every save. Setting it later does not save what was typed before; the
    // next connected change, or a direct call of `CreateOrUpdateLayerResult`, does.
    void SetChecklistResultId(const QUuid& value) { _checklistResultId = value; }
    //! The top list has no caption of its own: always the empty text.
    [[nodiscard]] QString LabelDropdownTop() const { return QStringLiteral(""); }
    [[nodiscard]] QString LabelDropdownLeft() const { return _labelDropdownLeft; }
    // The captions are CONSTANT for QML, so they must be set before a binding reads them; a later
    // change would not show.
    void SetLabelDropdownLeft(const QString& value) { _labelDropdownLeft = value; }
    [[nodiscard]] QString LabelDropdownRight() const { return _labelDropdownRight; }
    void SetLabelDropdownRight(const QString& value) { _labelDropdownRight = value; }
    [[nodiscard]] QString LabelInputLeft0() const { return _labelInputLeft0; }
    void SetLabelInputLeft0(const QString& value) { _labelInputLeft0 = value; }
    [[nodiscard]] QString LabelInputLeft1() const { return _labelInputLeft1; }
    void SetLabelInputLeft1(const QString& value) { _labelInputLeft1 = value; }
    [[nodiscard]] QString LabelInputLeft2() const { return _labelInputLeft2; }
    void SetLabelInputLeft2(const QString& value) { _labelInputLeft2 = value; }
    [[nodiscard]] QString LabelInputRight0() const { return _labelInputRight0; }
    void SetLabelInputRight0(const QString& value) { _labelInputRight0 = value; }
    [[nodiscard]] QString LabelInputRight1() const { return _labelInputRight1; }
    void SetLabelInputRight1(const QString& value) { _labelInputRight1 = value; }
    [[nodiscard]] QString LabelInputRight2() const { return _labelInputRight2; }
    void SetLabelInputRight2(const QString& value) { _labelInputRight2 = value; }

    // An empty optional means that no value is given, which is not the same as 0.0.
    [[nodiscard]] std::optional<double> ValueLeft0() const { return _valueLeft0; }
    // The setters of the values, lists and choices share this pattern: the field and its signal go
    // to `SetIfChanged`, and the signal is what reaches `SaveOnChange` once automatic saving is
    // on.
    void SetValueLeft0(std::optional<double> value) { Shared::ViewModels::SetIfChanged(this, _valueLeft0, value, &LayerViewModel::ValueLeft0Changed); }
    [[nodiscard]] std::optional<double> ValueLeft1() const { return _valueLeft1; }
    void SetValueLeft1(std::optional<double> value) { Shared::ViewModels::SetIfChanged(this, _valueLeft1, value, &LayerViewModel::ValueLeft1Changed); }
    [[nodiscard]] std::optional<double> ValueLeft2() const { return _valueLeft2; }
    void SetValueLeft2(std::optional<double> value) { Shared::ViewModels::SetIfChanged(this, _valueLeft2, value, &LayerViewModel::ValueLeft2Changed); }
    [[nodiscard]] std::optional<double> ValueRight0() const { return _valueRight0; }
    // The right values are set without a look at `HasRightSide` of the chosen top option, and
    // choosing another top option does not clear them.
    void SetValueRight0(std::optional<double> value) { Shared::ViewModels::SetIfChanged(this, _valueRight0, value, &LayerViewModel::ValueRight0Changed); }
    [[nodiscard]] std::optional<double> ValueRight1() const { return _valueRight1; }
    void SetValueRight1(std::optional<double> value) { Shared::ViewModels::SetIfChanged(this, _valueRight1, value, &LayerViewModel::ValueRight1Changed); }
    [[nodiscard]] std::optional<double> ValueRight2() const { return _valueRight2; }
    void SetValueRight2(std::optional<double> value) { Shared::ViewModels::SetIfChanged(this, _valueRight2, value, &LayerViewModel::ValueRight2Changed); }
    [[nodiscard]] const DropdownListPtr& DropdownTop() const { return _dropdownTop; }
    // Replacing a list leaves the current choice alone, even if the new list does not contain it.
    // The signal is among those that request a save, so lists should be in place before
    // `EnableAutoSave`.
    void SetDropdownTop(DropdownListPtr value) { Shared::ViewModels::SetIfChanged(this, _dropdownTop, std::move(value), &LayerViewModel::DropdownTopChanged); }
    [[nodiscard]] const DropdownListPtr& DropdownLeft() const { return _dropdownLeft; }
    void SetDropdownLeft(DropdownListPtr value) { Shared::ViewModels::SetIfChanged(this, _dropdownLeft, std::move(value), &LayerViewModel::DropdownLeftChanged); }
    [[nodiscard]] const DropdownListPtr& DropdownRight() const { return _dropdownRight; }
    void SetDropdownRight(DropdownListPtr value) { Shared::ViewModels::SetIfChanged(this, _dropdownRight, std::move(value), &LayerViewModel::DropdownRightChanged); }
    [[nodiscard]] const DropdownPtr& SelectedDropdownTop() const { return _selectedDropdownTop; }
    // Takes the option as it is, without checking that a list contains it; only the path from QML
    // goes through `FindOption`.
    void SetSelectedDropdownTop(DropdownPtr value) { Shared::ViewModels::SetIfChanged(this, _selectedDropdownTop, std::move(value), &LayerViewModel::SelectedDropdownTopChanged); }
    [[nodiscard]] const DropdownPtr& SelectedDropdownLeft() const { return _selectedDropdownLeft; }
    // The left choice decides whether anything is saved. With automatic saving on, choosing a left
    // option also saves the values typed before it, while clearing it raises the signal but the
    // save is skipped.
    void SetSelectedDropdownLeft(DropdownPtr value) { Shared::ViewModels::SetIfChanged(this, _selectedDropdownLeft, std::move(value), &LayerViewModel::SelectedDropdownLeftChanged); }
    [[nodiscard]] const DropdownPtr& SelectedDropdownRight() const { return _selectedDropdownRight; }
    void SetSelectedDropdownRight(DropdownPtr value) { Shared::ViewModels::SetIfChanged(this, _selectedDropdownRight, std::move(value), &LayerViewModel::SelectedDropdownRightChanged); }

signals:
    // `EnableAutoSave` names each signal from here to `SelectedDropdownRightChanged` one by one. A
    // new property that should be saved needs its signal added there as well. They all lack
    // parameters and so have one type, which lets that method loop over them in a single list.
    void ValueLeft0Changed();
    void ValueLeft1Changed();
    void ValueLeft2Changed();
    void ValueRight0Changed();
    void ValueRight1Changed();
    void ValueRight2Changed();
    void DropdownTopChanged();
    void DropdownLeftChanged();
    void DropdownRightChanged();
    void SelectedDropdownTopChanged();
    void SelectedDropdownLeftChanged();
    void SelectedDropdownRightChanged();
    //! A save of this view model failed: once per failed round of saves, whoever waited for it.
    void saveFailed(const QString& message);

private:
    // QML has no notion of `std::optional`, so each value crosses as a `QVariant` through a pair
    // of adapters like this one.
    [[nodiscard]] QVariant ValueLeft0Variant() const { return Shared::ViewModels::ToVariant(_valueLeft0); }
    // Ends in the typed setter, so an edit in QML takes the same path as one from C++. For
    // example, 2.5 typed for the first left value becomes an optional holding 2.5, `SetValueLeft0`
    // raises `ValueLeft0Changed`, and `SaveOnChange` requests a save if automatic saving is on.
    void SetValueLeft0Variant(const QVariant& value) { SetValueLeft0(Shared::ViewModels::FromVariant<double>(value)); }
    [[nodiscard]] QVariant ValueLeft1Variant() const { return Shared::ViewModels::ToVariant(_valueLeft1); }
    void SetValueLeft1Variant(const QVariant& value) { SetValueLeft1(Shared::ViewModels::FromVariant<double>(value)); }
    [[nodiscard]] QVariant ValueLeft2Variant() const { return Shared::ViewModels::ToVariant(_valueLeft2); }
    void SetValueLeft2Variant(const QVariant& value) { SetValueLeft2(Shared::ViewModels::FromVariant<double>(value)); }
    [[nodiscard]] QVariant ValueRight0Variant() const { return Shared::ViewModels::ToVariant(_valueRight0); }
    void SetValueRight0Variant(const QVariant& value) { SetValueRight0(Shared::ViewModels::FromVariant<double>(value)); }
    [[nodiscard]] QVariant ValueRight1Variant() const { return Shared::ViewModels::ToVariant(_valueRight1); }
    void SetValueRight1Variant(const QVariant& value) { SetValueRight1(Shared::ViewModels::FromVariant<double>(value)); }
    [[nodiscard]] QVariant ValueRight2Variant() const { return Shared::ViewModels::ToVariant(_valueRight2); }
    void SetValueRight2Variant(const QVariant& value) { SetValueRight2(Shared::ViewModels::FromVariant<double>(value)); }
    // QML gets a bare pointer, null if the list was set to null; ownership stays with the shared
    // pointer, so the pointer is good only as long as someone holds that list.
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* DropdownTopModel() const { return _dropdownTop.get(); }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* DropdownLeftModel() const { return _dropdownLeft.get(); }
    [[nodiscard]] Shared::ViewModels::ObjectListModelBase* DropdownRightModel() const { return _dropdownRight.get(); }
    //! A choice from QML is one of the options of the lists (or null); anything else chooses none.
    [[nodiscard]] DropdownPtr FindOption(const LayerDropdownViewModel* option) const;
    // Null while nothing is chosen. The view model keeps its own share of the option, so the
    // choice stays alive even after its list is replaced.
    [[nodiscard]] LayerDropdownViewModel* SelectedDropdownTopObject() const { return _selectedDropdownTop.get(); }
    // QML passes a raw pointer, and `FindOption` fetches the shared pointer that the list already
    // holds. Wrapping the raw pointer in a new `std::shared_ptr` would create a second owner and
    // delete the option twice.
    void SetSelectedDropdownTopObject(LayerDropdownViewModel* value) { SetSelectedDropdownTop(FindOption(value)); }
    [[nodiscard]] LayerDropdownViewModel* SelectedDropdownLeftObject() const { return _selectedDropdownLeft.get(); }
    void SetSelectedDropdownLeftObject(LayerDropdownViewModel* value) { SetSelectedDropdownLeft(FindOption(value)); }
    [[nodiscard]] LayerDropdownViewModel* SelectedDropdownRightObject() const { return _selectedDropdownRight.get(); }
    void SetSelectedDropdownRightObject(LayerDropdownViewModel* value) { SetSelectedDropdownRight(FindOption(value)); }

    // Common slot of the connected signals. It does not wait for the save, so the setter that
    // raised the signal returns without knowing the outcome; use `WhenSaved` to wait.
    void SaveOnChange();

    // Weak, so that a view model does not keep the provider alive. Empty until `EnableAutoSave`,
    // and declared before `_saver` because the constructor's initializer list passes it on to
    // `MakeProviderSaver`.
    std::weak_ptr<Shared::Services::IChecklistProvider> _provider;
    // Set once in the constructor and used by both `CreateOrUpdateLayerResult` and `WhenSaved`, so
    // that waiting covers the saves requested there. This class does not delete it itself.
    Shared::ViewModels::SerialSaver* _saver;
    // Turns true with the first `EnableAutoSave` and never back; it guards against connecting the
    // signals twice.
    bool _autoSave = false;
    QUuid _layerEntryId;
    // Null until the provider fills it in or the first successful save returns an id.
    QUuid _layerResultId;
    QUuid _checklistEntryId;
    // Null means there is no checklist result to attach to, and `CreateOrUpdateLayerResult` then
    // does nothing.
    QUuid _checklistResultId;
    QString _labelDropdownLeft = QStringLiteral("");
    QString _labelDropdownRight = QStringLiteral("");
    QString _labelInputLeft0 = QStringLiteral("");
    QString _labelInputLeft1 = QStringLiteral("");
    QString _labelInputLeft2 = QStringLiteral("");
    QString _labelInputRight0 = QStringLiteral("");
    QString _labelInputRight1 = QStringLiteral("");
    QString _labelInputRight2 = QStringLiteral("");
    // The six values start empty, so an untouched input can be told from one where 0 was entered.
    std::optional<double> _valueLeft0;
    std::optional<double> _valueLeft1;
    std::optional<double> _valueLeft2;
    std::optional<double> _valueRight0;
    std::optional<double> _valueRight1;
    std::optional<double> _valueRight2;
    // The lists start as empty models, not as null, so QML has a model to bind to before the
    // provider fills in the options.
    DropdownListPtr _dropdownTop = std::make_shared<DropdownList>();
    DropdownListPtr _dropdownLeft = std::make_shared<DropdownList>();
    DropdownListPtr _dropdownRight = std::make_shared<DropdownList>();
    // An empty pointer means no choice; for the left side that also holds back saving.
    DropdownPtr _selectedDropdownTop;
    DropdownPtr _selectedDropdownLeft;
    DropdownPtr _selectedDropdownRight;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer
