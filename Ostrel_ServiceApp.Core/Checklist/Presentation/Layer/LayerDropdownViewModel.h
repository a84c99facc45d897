/*
 * Carries one option of a layer test between C++ and QML. The four writable properties hand their
 * field and their change signal to `SetIfChanged`, so bindings can follow them, while `Side` is
 * exposed as a constant and has a plain setter. The object holds data alone: which option is
 * chosen is kept in `LayerViewModel`, which refers to its options by shared pointer.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer {

//! One option of the three lists of a layer test; `Side` tells the list (0 left, 1 right, 2 top).
class LayerDropdownViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid Id READ Id WRITE SetId NOTIFY IdChanged)
    Q_PROPERTY(QUuid LayerEntryId READ LayerEntryId WRITE SetLayerEntryId NOTIFY LayerEntryIdChanged)
    Q_PROPERTY(QString Label READ Label WRITE SetLabel NOTIFY LabelChanged)
    Q_PROPERTY(bool HasRightSide READ HasRightSide WRITE SetHasRightSide NOTIFY HasRightSideChanged)
    Q_PROPERTY(int Side READ Side CONSTANT)

public:
    // The lists and choices of `LayerViewModel` hold options by `std::shared_ptr`, so the QML
    // engine must not become a second owner and delete one of them.
    explicit LayerDropdownViewModel(QObject* parent = nullptr) : QObject(parent) { Shared::ViewModels::KeepCppOwnership(this); }

    [[nodiscard]] QUuid Id() const { return _id; }
    void SetId(const QUuid& value) { Shared::ViewModels::SetIfChanged(this, _id, value, &LayerDropdownViewModel::IdChanged); }
    [[nodiscard]] QUuid LayerEntryId() const { return _layerEntryId; }
    void SetLayerEntryId(const QUuid& value)
    {
        Shared::ViewModels::SetIfChanged(this, _layerEntryId, value, &LayerDropdownViewModel::LayerEntryIdChanged);
    }
    [[nodiscard]] QString Label() const { return _label; }
    void SetLabel(const QString& value) { Shared::ViewModels::SetIfChanged(this, _label, value, &LayerDropdownViewModel::LabelChanged); }
    [[nodiscard]] bool HasRightSide() const { return _hasRightSide; }
    void SetHasRightSide(bool value)
    {
        Shared::ViewModels::SetIfChanged(this, _hasRightSide, value, &LayerDropdownViewModel::HasRightSideChanged);
    }
    [[nodiscard]] std::int32_t Side() const { return _side; }
    // Emits nothing, as QML knows `Side` as CONSTANT: set it before the option reaches QML, or a
    // binding that has already read it keeps the old number.
    void SetSide(std::int32_t value) { _side = value; }

signals:
    void IdChanged();
    void LayerEntryIdChanged();
    void LabelChanged();
    void HasRightSideChanged();

private:
    QUuid _id;
    QUuid _layerEntryId;
    QString _label = QStringLiteral("");
    bool _hasRightSide = false;
    std::int32_t _side = 0;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Layer
