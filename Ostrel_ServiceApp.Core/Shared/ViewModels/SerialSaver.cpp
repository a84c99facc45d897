#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"

#include <QPointer>

#include <exception>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

namespace {

QCoro::Task<> StoreRecord(QPointer<QObject> owner, std::function<QCoro::Task<QUuid>()> save,
                          std::function<void(const QUuid&)> storeId)
{
    if (!owner)
        co_return;
    QCoro::Task<QUuid> saving = save();
    const QUuid id = co_await saving;
    if (owner)
        storeId(id);
}

} // namespace

SerialSaver::SerialSaver(Save save, QObject* parent)
    : QObject(parent)
    , _save(std::move(save))
{
}

SerialSaver::SerialSaver(QObject* owner, std::function<QCoro::Task<QUuid>()> save, std::function<void(const QUuid&)> storeId)
    : QObject(owner)
    , _save([owner = QPointer<QObject>(owner), save = std::move(save), storeId = std::move(storeId)] {
        return StoreRecord(owner, save, storeId);
    })
{
}

SerialSaver::~SerialSaver() = default;

QCoro::Task<> SerialSaver::Request()
{
    if (_saving) {
        // Folded into the running round, which saves once more with the latest values. The
        // wait holds the round's task, not its source: a saver that goes away fails it.
        _dirty = true;
        auto round = _round.Task();
        co_await round;
        co_return;
    }
    const QPointer<SerialSaver> alive(this);
    _saving = true;
    _round = Lumivast::Common::Threading::TaskCompletionSource<>();
    std::exception_ptr error;
    QString message;
    try {
        do {
            _dirty = false;
            auto task = _save();
            co_await task;
            if (!alive)
                co_return;
        } while (_dirty);
    } catch (const std::exception& e) {
        error = std::current_exception();
        message = QString::fromUtf8(e.what());
    } catch (...) {
        error = std::current_exception();
        message = QStringLiteral("unknown error");
    }
    if (!alive)
        co_return;
    _saving = false;
    _dirty = false;
    if (error)
        _round.SetException(error);
    else
        _round.SetResult();
    emit idle(!error, message);
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> SerialSaver::WhenIdle()
{
    if (!_saving)
        co_return;
    auto round = _round.Task();
    try {
        co_await round;
    } catch (...) {
        // A failed round or a saver that went away: either way no save runs any more.
    }
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
