/*
 * Holds one hardness option with its ids and its caption, of which QML sees the caption alone;
 * there are no change signals, so an option is filled first and shown afterwards.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include <QObject>
#include <QString>
#include <QUuid>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement {

//! One hardness option of a hardness entry; all of it plain.
class HardnessDropdownViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Label READ Label CONSTANT)

public:
    // Keeps the QML engine from deleting an option that C++ code created.
    explicit HardnessDropdownViewModel(QObject* parent = nullptr) : QObject(parent) { Shared::ViewModels::KeepCppOwnership(this); }

    [[nodiscard]] QUuid Id() const { return _id; }
    void SetId(const QUuid& value) { _id = value; }
    [[nodiscard]] QUuid ChecklistEntryId() const { return _checklistEntryId; }
    void SetChecklistEntryId(const QUuid& value) { _checklistEntryId = value; }
    [[nodiscard]] QString Label() const { return _label; }
    // Must run before QML reads `Label`, which is CONSTANT and so is not read again.
    void SetLabel(const QString& value) { _label = value; }

private:
    QUuid _id;
    QUuid _checklistEntryId;
    QString _label = QStringLiteral("");
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Measurement
