#pragma once

#include <QObject>

#include <functional>

namespace Ostrel_ServiceApp::Core::Tests {

//! How often `signal` of `object` fires while `change` runs.
template <typename Object>
int Notifications(Object& object, void (Object::*signal)(), const std::function<void()>& change)
{
    int count = 0;
    const QMetaObject::Connection connection = QObject::connect(&object, signal, [&count] { ++count; });
    change();
    QObject::disconnect(connection);
    return count;
}

} // namespace Ostrel_ServiceApp::Core::Tests
