#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <exception>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

SerialSaver::SerialSaver(QObject* owner, std::function<QCoro::Task<QUuid>()> save, std::function<void(const QUuid&)> storeId)
    : QObject(owner), _save(std::move(save)), _storeId(std::move(storeId))
{
}

QCoro::Task<> SerialSaver::SaveAsync()
{
    if (_saving) {
        _dirty = true;
        co_return;
    }
    _saving = true;
    const QPointer<SerialSaver> alive(this);
    std::exception_ptr failure;
    do {
        _dirty = false;
        try {
            QCoro::Task<QUuid> saving = _save();
            const QUuid id = co_await std::move(saving);
            if (!alive)
                co_return;
            _storeId(id);
        } catch (...) {
            if (!alive)
                co_return;
            // The id stays as it was; a pending change is not written on its own after a failure:
            // the next change saves again.
            failure = std::current_exception();
            _dirty = false;
        }
    } while (_dirty);
    _saving = false;
    emit Idle();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SerialSaver::WhenIdle()
{
    if (!_saving)
        co_return;
    co_await qCoro(this, &SerialSaver::Idle);
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
