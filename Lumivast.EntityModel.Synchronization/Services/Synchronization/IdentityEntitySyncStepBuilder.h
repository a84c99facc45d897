/*
 * Supplies the two sides a repair compares: a fetcher over the local table and a fetcher over the
 * server's endpoints. The endpoint dictionary and the client are fixed at construction, while the
 * local connection arrives later through a setter and may be replaced between runs. The base class
 * asks for the fetchers through the two protected overrides, so SetUserConnection has to come
 * before the base requests the local one.
 */
#pragma once

#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/Identity/IdentityEntitySyncStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/EntityIdentityFetcher/LocalEntityIdentityFetcher.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/EntityIdentityFetcher/RemoteEntityIdentityFetcher.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! The engine's repair step of T: the server's snapshot through the definitions' endpoints and
//! JSON client, against every row of the user database's table on `UserConnection`, which the
//! entity definition sets for each run that repairs the type (the run's synchronisation
//! connection).
template <typename T>
class IdentityEntitySyncStepBuilder final : public Implementations::TaskFunction::Identity::IdentityEntitySyncStepBuilder<T>
{
public:
    using Base = Implementations::TaskFunction::Identity::IdentityEntitySyncStepBuilder<T>;

    IdentityEntitySyncStepBuilder(std::shared_ptr<const EntityIdentityFetcher::EndpointDictionary> definitionsDictionary,
                                  Common::Net::Http::IJsonHttpClientPtr client)
        : _definitionsDictionary(std::move(definitionsDictionary))
        , _client(std::move(client))
    {
    }

    [[nodiscard]] const std::shared_ptr<const EntityIdentityFetcher::EndpointDictionary>& DefinitionsDictionary() const noexcept
    {
        return _definitionsDictionary;
    }
    [[nodiscard]] const Common::Net::Http::IJsonHttpClientPtr& Client() const noexcept { return _client; }
    [[nodiscard]] const std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt>& UserConnection() const noexcept
    {
        return _userConnection;
    }
    // Replaces the connection for fetchers created from now on; a fetcher that was already created
    // was given the earlier one.
    void SetUserConnection(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> connection)
    {
        _userConnection = std::move(connection);
    }

protected:
    // The context is ignored: the database comes from the member alone, so a new fetcher reads
    // whichever connection was set last.
    [[nodiscard]] typename Base::Fetcher CreateLocalFetcher(const typename Base::Context&) override
    {
        return std::make_shared<EntityIdentityFetcher::LocalEntityIdentityFetcher<T>>(_userConnection);
    }
    [[nodiscard]] typename Base::Fetcher CreateRemoteFetcher(const typename Base::Context&) override
    {
        // Needs no connection, so this side can be created before SetUserConnection.
        return std::make_shared<EntityIdentityFetcher::RemoteEntityIdentityFetcher<T>>(_definitionsDictionary, _client);
    }

private:
    std::shared_ptr<const EntityIdentityFetcher::EndpointDictionary> _definitionsDictionary;
    Common::Net::Http::IJsonHttpClientPtr _client;
    // Null until the first SetUserConnection; shared ownership keeps the connection open to use
    // while this builder holds it.
    std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> _userConnection;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
