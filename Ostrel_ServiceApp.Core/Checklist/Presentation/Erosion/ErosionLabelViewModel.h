#pragma once

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QObject>
#include <QString>
#include <QUuid>

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion {

//! One line of an erosion entry: an erosion label of the entry, shown by its text, and whether
//! the technician has marked it done. Only `IsDone` notifies.
class ErosionLabelViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Label READ Label NOTIFY LabelChanged)
    Q_PROPERTY(bool IsDone READ IsDone WRITE SetIsDone NOTIFY IsDoneChanged)

public:
    explicit ErosionLabelViewModel(QObject* parent = nullptr) : QObject(parent) { Shared::ViewModels::KeepCppOwnership(this); }

    [[nodiscard]] QUuid ErosionLabelId() const { return _erosionLabelId; }
    void SetErosionLabelId(const QUuid& value) { _erosionLabelId = value; }
    [[nodiscard]] QUuid ErosionResultId() const { return _erosionResultId; }
    void SetErosionResultId(const QUuid& value) { _erosionResultId = value; }
    [[nodiscard]] QUuid ChecklistResultId() const { return _checklistResultId; }
    void SetChecklistResultId(const QUuid& value) { _checklistResultId = value; }
    [[nodiscard]] QString Label() const { return _label; }
    void SetLabel(const QString& value) { _label = value; }

    [[nodiscard]] bool IsDone() const { return _isDone; }
    void SetIsDone(bool value) { Shared::ViewModels::SetIfChanged(this, _isDone, value, &ErosionLabelViewModel::IsDoneChanged); }

signals:
    //! Never raised: the label is plain and read once.
    void LabelChanged();
    void IsDoneChanged();

private:
    QUuid _erosionLabelId;
    QUuid _erosionResultId;
    QUuid _checklistResultId;
    QString _label = QStringLiteral("");
    bool _isDone = false;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion
