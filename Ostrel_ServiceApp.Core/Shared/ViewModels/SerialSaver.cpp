#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"

#include <QCoro/QCoroSignal>

#include <exception>
#include <stdexcept>
#include <tuple>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

SerialSaver::SerialSaver(Save save, QObject* parent)
    : QObject(parent)
    , _save(std::move(save))
{
}

SerialSaver::~SerialSaver() = default;

QCoro::Task<> SerialSaver::Request()
{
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
        } while (_dirty);
    } catch (const std::exception& e) {
        error = std::current_exception();
        message = QString::fromUtf8(e.what());
    } catch (...) {
        error = std::current_exception();
        message = QStringLiteral("unknown error");
    }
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
