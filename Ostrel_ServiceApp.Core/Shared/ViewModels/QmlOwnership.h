#pragma once

class QObject;

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! Marks a view model as owned by C++: the QML engine never collects it, even when a script
//! receives it from an invokable method. Every view model calls it at construction; its life is
//! held by `std::shared_ptr`.
void KeepCppOwnership(QObject* object);

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
