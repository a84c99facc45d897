#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <exception>
#include <stdexcept>
#include <tuple>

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
    const QPointer<SerialSaver> alive(this);
    if (_saving) {
        // Folded into the running round, which saves once more with the latest values.
        _dirty = true;
        const auto [succeeded, message] = co_await qCoro(this, &SerialSaver::idle);
        if (!succeeded)
            throw std::runtime_error(message.toStdString());
        co_return;
    }
    _saving = true;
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
    emit idle(!error, message);
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> SerialSaver::WhenIdle()
{
    if (_saving)
        co_await qCoro(this, &SerialSaver::idle);
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
