#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ServiceGroupWrapper.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Services {

//! The choices of the service-group picker.
class IServiceGroupsService
{
public:
    virtual ~IServiceGroupsService() = default;

    //! One new wrapper per service group of the signed-in user's database, in the database's
    //! order, named in the current language; no empty choice.
    [[nodiscard]] virtual QCoro::Task<std::vector<std::shared_ptr<ServiceGroupWrapper>>> GetAllServiceGroups() = 0;

protected:
    IServiceGroupsService() = default;
    IServiceGroupsService(const IServiceGroupsService&) = delete;
    IServiceGroupsService& operator=(const IServiceGroupsService&) = delete;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Services
