#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProviderService.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider {

//! The provider every component that talks to the server takes its client from.
class IHttpClientProvider : public virtual IHttpClientProviderService
{
protected:
    IHttpClientProvider() = default;
};

using IHttpClientProviderPtr = std::shared_ptr<IHttpClientProvider>;

} // namespace Lumivast::EntityModel::Synchronization::Services::ClientProvider
