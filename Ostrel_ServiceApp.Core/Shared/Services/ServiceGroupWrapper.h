#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ServiceGroup.h"

#include <QString>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! A choice of the service-group picker: a service group, or none, with its name in the current
//! language.
class ServiceGroupWrapper
{
public:
    std::shared_ptr<Sync::Models::ServiceGroup> ServiceGroup;
    QString DisplayName = QStringLiteral("");

    //! A new choice for no service group, with the empty text as name.
    [[nodiscard]] static std::shared_ptr<ServiceGroupWrapper> EmptyWrapper() { return std::make_shared<ServiceGroupWrapper>(); }
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
