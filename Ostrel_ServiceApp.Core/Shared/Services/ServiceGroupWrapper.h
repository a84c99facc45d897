#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ServiceGroup.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/QmlOwnership.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! A choice of the service-group picker: a service group, or none, with its name in the current
//! language. A QObject so that pickers show its `DisplayName`; held by `std::shared_ptr`.
class ServiceGroupWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayName MEMBER DisplayName CONSTANT)

public:
    explicit ServiceGroupWrapper(QObject* parent = nullptr) : QObject(parent) { ViewModels::KeepCppOwnership(this); }

    std::shared_ptr<Sync::Models::ServiceGroup> ServiceGroup;
    QString DisplayName = QStringLiteral("");

    //! A new choice for no service group, with the empty text as name.
    [[nodiscard]] static std::shared_ptr<ServiceGroupWrapper> EmptyWrapper() { return std::make_shared<ServiceGroupWrapper>(); }
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
