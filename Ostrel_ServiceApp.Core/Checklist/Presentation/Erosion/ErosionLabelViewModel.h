#pragma once

#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SetIfChanged.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {
class IChecklistProvider;
}
namespace Ostrel_ServiceApp::Core::Shared::ViewModels {
class SerialSaver;
}

namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion {

//! One line of an erosion entry: an erosion label of the entry, shown by its text, and whether
//! the technician has marked it done. Only `IsDone` notifies. Once the checklist provider has
//! built it, every change of `IsDone` saves the line through the provider.
class ErosionLabelViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Label READ Label NOTIFY LabelChanged)
    Q_PROPERTY(bool IsDone READ IsDone WRITE SetIsDone NOTIFY IsDoneChanged)

public:
    explicit ErosionLabelViewModel(QObject* parent = nullptr);
    ~ErosionLabelViewModel() override;

    //! Saves through the provider: nothing while the label id or the result id is empty;
    //! otherwise the provider creates the record or updates its `IsDone`, and its id is kept in
    //! `ErosionResultId`. Saves of this line run one after the other.
    [[nodiscard]] QCoro::Task<> CreateErosionResult();
    //! Switches saving on every change on, through `provider`; called by the provider once it
    //! has filled the line, so filling it saves nothing.
    void EnableAutoSave(std::weak_ptr<Shared::Services::IChecklistProvider> provider);
    //! Completes once no save of this line runs.
    [[nodiscard]] QCoro::Task<> WhenSaved();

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
    //! A save of this view model failed: once per failed round of saves, whoever waited for it.
    void saveFailed(const QString& message);

private:
    void SaveOnChange();

    std::weak_ptr<Shared::Services::IChecklistProvider> _provider;
    Shared::ViewModels::SerialSaver* _saver;
    bool _autoSave = false;
    QUuid _erosionLabelId;
    QUuid _erosionResultId;
    QUuid _checklistResultId;
    QString _label = QStringLiteral("");
    bool _isDone = false;
};

} // namespace Ostrel_ServiceApp::Core::Checklist::Presentation::Erosion
