#pragma once

#include "Lumivast.Common/Net/Http/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/Services/ClientProvider/IHttpClientProvider.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Hosted {

//! Hands the entity registry the engine's shared client (the registry still takes the general
//! provider type), so every request of a run goes through the engine's one client.
class EngineClientAdapter final : public Common::Net::Http::HttpClientProvider
{
public:
    explicit EngineClientAdapter(Services::ClientProvider::IHttpClientProviderPtr engine) : _engine(std::move(engine)) {}
    [[nodiscard]] Common::Net::Http::HttpClientPtr CreateClient() override { return _engine->HttpClient(); }

private:
    Services::ClientProvider::IHttpClientProviderPtr _engine;
};

} // namespace Lumivast::EntityModel::Synchronization::Hosted
