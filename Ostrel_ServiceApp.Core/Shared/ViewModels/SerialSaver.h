#pragma once

#include <QObject>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! Saves one record view model one save at a time. A save requested while another runs only
//! marks the saver dirty; when the running save ends it saves once more, now with the id the
//! first save stored, so a burst of changes gives one insert and at most one update holding the
//! latest values. A child of the view model it saves: a save still in flight when the view model
//! goes away stores nothing afterwards.
class SerialSaver : public QObject
{
    Q_OBJECT

public:
    //! `save` starts the write of the current values and answers the stored record's id;
    //! `storeId` keeps that id in the view model.
    SerialSaver(QObject* owner, std::function<QCoro::Task<QUuid>()> save, std::function<void(const QUuid&)> storeId);

    //! Saves now, or after the running save when one runs. Fails with the error of the save it
    //! ran; a caller that only marked the saver dirty gets no error (the running caller does).
    [[nodiscard]] QCoro::Task<> SaveAsync();
    //! Completes once no save runs and none is pending.
    [[nodiscard]] QCoro::Task<> WhenIdle();
    [[nodiscard]] bool IsSaving() const { return _saving; }

signals:
    void Idle();

private:
    std::function<QCoro::Task<QUuid>()> _save;
    std::function<void(const QUuid&)> _storeId;
    bool _saving = false;
    bool _dirty = false;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
