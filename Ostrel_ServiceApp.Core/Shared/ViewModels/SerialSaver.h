#pragma once

#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! Keeps at most one save of one record in flight. A request while a save runs only marks the
//! record dirty; when the running save ends it saves once more, with the values of that moment
//! (and the id the first save wrote back). A burst of changes therefore costs at most two writes.
//! A failure ends the running round; it is not retried until the next request. UI thread only.
//! A saver may be a child of the view model it saves: when it goes away while a save runs, the
//! round ends there, nothing more is stored, and the requests waiting for the round fail.
class SerialSaver : public QObject
{
    Q_OBJECT

public:
    using Save = std::function<QCoro::Task<>()>;

    explicit SerialSaver(Save save, QObject* parent = nullptr);
    //! A saver for a record view model: `save` writes the values of `owner` and answers the stored
    //! record's id, which `storeId` keeps in the view model. Both run only while `owner` lives.
    SerialSaver(QObject* owner, std::function<QCoro::Task<QUuid>()> save, std::function<void(const QUuid&)> storeId);
    ~SerialSaver() override;

    [[nodiscard]] bool IsSaving() const noexcept { return _saving; }

    //! Completes when the values of this moment are stored; fails with the save's error.
    [[nodiscard]] QCoro::Task<> Request();
    //! Completes when no save is running; never fails (also not when the saver goes away).
    [[nodiscard]] QCoro::Task<> WhenIdle();

signals:
    //! A round of saves ended; `message` is empty on success.
    void idle(bool succeeded, const QString& message);

private:
    Save _save;
    //! Completes when the running round ends (fails with its error).
    Lumivast::Common::Threading::TaskCompletionSource<> _round;
    bool _saving = false;
    bool _dirty = false;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
