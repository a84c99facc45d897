#pragma once

#include "Lumivast.Common/Net/Http/HttpClientProvider.h"
#include "Lumivast.Common/Net/Http/JsonHttpClient.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.EntityModel.Synchronization/EntityDefinition.h"
#include "Lumivast.EntityModel.Synchronization/IAppEntityDefinition.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Incremental/IncrementalEntitySynchronisationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IncrementalEntityDownloadSynchronisationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IncrementalEntityUploadSynchronisationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/NoopEntitySynchronisationStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapter.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapterRegistry.h"

#include <map>
#include <memory>
#include <vector>

namespace Lumivast::EntityModel::Synchronization {

//! The registry of the synchronised record types. The application derives from it and calls
//! `Add<T>(client, endpoint, direction)` once per type in `SetupEntities` at start-up; afterwards
//! it is only read (runs, database service, schemas). Each type gets its remote adapter, its
//! ordinary step builder (by direction; none when not activated) and its own repair builder over
//! the registry's JSON client and the endpoints of all types.
class BaseAppEntityDefinition : public IAppEntityDefinition
{
public:
    //! The registry's JSON client is made over the provider's shared client.
    explicit BaseAppEntityDefinition(std::shared_ptr<Common::Net::Http::HttpClientProvider> clientProvider);

    //! Registers the application's types; empty here.
    virtual void SetupEntities() {}

    //! The definitions in registration order (a type added twice appears twice).
    [[nodiscard]] const std::vector<EntityDefinitionPtr>& Entities() const noexcept { return _definitions; }
    //! The type's definition; KeyNotFoundException for an unregistered type.
    [[nodiscard]] EntityDefinitionPtr Get(std::type_index type) const;
    template <typename T>
    [[nodiscard]] EntityDefinitionPtr Get() const
    {
        return Get(std::type_index(typeid(T)));
    }
    [[nodiscard]] std::shared_ptr<Services::Synchronization::Remote::IRemoteAdapterRegistry> RemoteAdapterRegistry() const
    {
        return _remoteAdapterRegistry;
    }

    [[nodiscard]] std::vector<Common::Sqlite::Database::RecordType> EntityTypes() const override;
    [[nodiscard]] std::shared_ptr<EntityModel::Implementations::EntityManager>
    CreateEntityManager(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection) const override;

    //! Registers T: its adapter over `httpClient` and `endpoint`, its step builder and its repair
    //! builder. A second registration of a type replaces it for `Get`; `Entities` keeps both.
    template <typename T>
    EntityDefinitionPtr Add(Common::Net::Http::IJsonHttpClientPtr httpClient, QString endpoint,
                            SynchronizationDirection synchronizationDirection, bool isActivated = true)
    {
        auto handler = GetSyncHandler<T>(synchronizationDirection, isActivated);
        AddAdapter<T>(std::move(httpClient), endpoint);
        auto repair = std::make_shared<Services::Synchronization::IdentityEntitySyncStepBuilder<T>>(_endpoints, _httpClient);
        auto definition = std::make_shared<EntityDefinition<T>>(
            std::vector<typename EntityDefinition<T>::StepBuilderPtr>{std::move(handler)}, std::move(repair));
        definition->SetEndpoint(endpoint);
        definition->SetSyncDirection(synchronizationDirection);
        _definitionsDictionary.insert_or_assign(std::type_index(typeid(T)), definition);
        _endpoints->insert_or_assign(std::type_index(typeid(T)), std::move(endpoint));
        _definitions.push_back(definition);
        return definition;
    }

    //! Creates and registers T's remote adapter.
    template <typename T>
    void AddAdapter(Common::Net::Http::IJsonHttpClientPtr httpClient, QString endpoint)
    {
        _remoteAdapterRegistry->AddRemoteAdapter<T>(
            std::make_shared<Services::Synchronization::Remote::RemoteAdapter<T>>(std::move(httpClient), std::move(endpoint)));
    }

    //! The step builder of a type: none when not activated, download only for Incoming, upload
    //! only for Outgoing, both directions otherwise. Stateless; one per type.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<Implementations::TaskFunction::IEntitySynchronizationStepBuilder<T>>
    GetSyncHandler(SynchronizationDirection direction, bool isActivated)
    {
        using Incremental = Implementations::TaskFunction::Incremental::IncrementalEntitySynchronisationStepBuilder<T>;
        if (!isActivated)
            return std::make_shared<Services::Synchronization::NoopEntitySynchronisationStepBuilder<T>>();
        auto full = std::make_shared<Incremental>();
        switch (direction) {
        case SynchronizationDirection::Incoming:
            return std::make_shared<Services::Synchronization::IncrementalEntityDownloadSynchronisationStepBuilder<T>>(full);
        case SynchronizationDirection::Outgoing:
            return std::make_shared<Services::Synchronization::IncrementalEntityUploadSynchronisationStepBuilder<T>>(full);
        default:
            return full;
        }
    }

protected:
    //! The registry's JSON client, which the repair builders use and the application may pass to `Add`.
    [[nodiscard]] const Common::Net::Http::IJsonHttpClientPtr& HttpClient() const noexcept { return _httpClient; }

private:
    std::map<std::type_index, EntityDefinitionPtr> _definitionsDictionary;
    std::vector<EntityDefinitionPtr> _definitions;
    //! The endpoint of every registered type, shared with the repair builders.
    std::shared_ptr<Services::Synchronization::EntityIdentityFetcher::EndpointDictionary> _endpoints =
        std::make_shared<Services::Synchronization::EntityIdentityFetcher::EndpointDictionary>();
    std::shared_ptr<Services::Synchronization::Remote::RemoteAdapterRegistry> _remoteAdapterRegistry =
        std::make_shared<Services::Synchronization::Remote::RemoteAdapterRegistry>();
    std::shared_ptr<Common::Net::Http::HttpClientProvider> _clientProvider;
    Common::Net::Http::IJsonHttpClientPtr _httpClient;
};

} // namespace Lumivast::EntityModel::Synchronization
