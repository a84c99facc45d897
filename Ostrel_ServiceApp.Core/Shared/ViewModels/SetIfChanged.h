#pragma once

#include <QObject>

#include <utility>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! The store of a notifying view-model property: when `value` differs from `member` (by the
//! type's own equality: value equality for texts, numbers, enumerations and optionals, identity
//! for shared pointers to objects) it is stored and `changed` is raised on `owner`; an equal
//! value stores and raises nothing. Answers whether the value changed.
template <typename Owner, typename T, typename U>
bool SetIfChanged(Owner* owner, T& member, U&& value, void (Owner::*changed)())
{
    if (member == value)
        return false;
    member = std::forward<U>(value);
    Q_EMIT (owner->*changed)();
    return true;
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
