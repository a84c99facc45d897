#pragma once

#include <QCoreApplication>
#include <QThread>

#include <functional>

namespace Ostrel_ServiceApp::Testing {

//! Turns the event loop until the condition holds (posted work has run) or the time is up;
//! answers the condition's last value.
inline bool SpinUntil(const std::function<bool()>& condition, int milliseconds = 2000)
{
    for (int waited = 0; !condition() && waited < milliseconds; ++waited) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return condition();
}

} // namespace Ostrel_ServiceApp::Testing
