#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/IMediaPicker.h"

#include "Lumivast.Common/Threading/TaskCompletionSource.h"

#include <deque>
#include <optional>
#include <stdexcept>

namespace Ostrel_ServiceApp::Testing {

//! A camera that answers the next queued path (none: the user cancelled), fails when told to,
//! and can hold its answer until `Release` (a capture that takes time).
class FakeMediaPicker : public Core::Shared::Services::IMediaPicker
{
public:
    QCoro::Task<std::optional<QString>> CapturePhotoAsync() override
    {
        ++Captures;
        if (Hold) {
            Lumivast::Common::Threading::TaskCompletionSource<void> held;
            _held.push_back(held);
            QCoro::Task<> waiting = held.Task();
            co_await std::move(waiting);
        }
        if (Fail)
            throw std::runtime_error("camera unavailable");
        std::optional<QString> next;
        if (!Paths.empty()) {
            next = Paths.front();
            Paths.pop_front();
        }
        co_return next;
    }
    void Release() { _held.at(_released++).SetResult(); }

    std::deque<std::optional<QString>> Paths;
    bool Fail = false;
    bool Hold = false;
    int Captures = 0;

private:
    std::deque<Lumivast::Common::Threading::TaskCompletionSource<void>> _held;
    std::size_t _released = 0;
};

} // namespace Ostrel_ServiceApp::Testing
