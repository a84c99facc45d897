#pragma once

#include "Lumivast.Common.Sqlite/Database/RecordType.h"
#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Sqlite/SqliteEntityRepository.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/EntitySynchronisationBuilder.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/IdentityEntitySyncStepBuilder.h"
#include "Lumivast.EntityModel.Synchronization/SynchronizationDirection.h"
#include "Lumivast.EntityModel/IEntityRepository.h"

#include <QString>

#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace Lumivast::EntityModel::Synchronization {

template <typename... T>
class EntityDefinition;

//! One registered record type, type-erased: its endpoint path and direction, and what a run and
//! a database need of it (a repository, the entity builder of a run). Registered once at
//! start-up, read afterwards.
template <>
class EntityDefinition<>
{
public:
    virtual ~EntityDefinition() = default;

    [[nodiscard]] virtual std::type_index Type() const = 0;
    [[nodiscard]] virtual Common::Sqlite::Database::RecordType Record() const = 0;

    //! The server path of the type's endpoint, relative to the server's base address.
    [[nodiscard]] const QString& Endpoint() const noexcept { return _endpoint; }
    void SetEndpoint(QString endpoint) { _endpoint = std::move(endpoint); }
    [[nodiscard]] SynchronizationDirection SyncDirection() const noexcept { return _syncDirection; }
    void SetSyncDirection(SynchronizationDirection direction) noexcept { _syncDirection = direction; }

    //! A new repository of the type over the connection; ArgumentNullException("connection").
    [[nodiscard]] virtual std::shared_ptr<EntityModel::IEntityRepository>
    CreateRepository(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> userConnection) const = 0;

    //! The type's entity builder for one run on the connection: the ordinary step builder, and
    //! the repair step last when `repairAll` is set or the type is `repairSyncType`.
    [[nodiscard]] virtual std::shared_ptr<Implementations::TaskFunction::IEntitySynchronisationBuilder>
    GetSyncStepBuilder(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> userConnection,
                       std::optional<std::type_index> repairSyncType, bool repairAll) = 0;

protected:
    EntityDefinition() = default;

private:
    QString _endpoint;
    SynchronizationDirection _syncDirection = SynchronizationDirection::Both;
};

using EntityDefinitionPtr = std::shared_ptr<EntityDefinition<>>;

//! The definition of the record type T.
template <typename T>
class EntityDefinition<T> final : public EntityDefinition<>
{
public:
    using StepBuilderPtr = std::shared_ptr<Implementations::TaskFunction::IEntitySynchronizationStepBuilder<T>>;
    using RepairBuilderPtr = std::shared_ptr<Services::Synchronization::IdentityEntitySyncStepBuilder<T>>;

    EntityDefinition(std::vector<StepBuilderPtr> syncStepBuilders, RepairBuilderPtr repairSyncStepBuilder)
        : _syncStepBuilders(std::move(syncStepBuilders))
        , _repairSyncStepBuilder(std::move(repairSyncStepBuilder))
    {
    }

    [[nodiscard]] std::type_index Type() const override { return typeid(T); }
    [[nodiscard]] Common::Sqlite::Database::RecordType Record() const override
    {
        return Common::Sqlite::Database::RecordType::Of<T>();
    }

    [[nodiscard]] std::shared_ptr<EntityModel::IEntityRepository>
    CreateRepository(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> userConnection) const override
    {
        if (!userConnection)
            throw Common::System::ArgumentNullException(QStringLiteral("connection"));
        return std::make_shared<EntityModel::SQLite::SqliteEntityRepository<T>>(std::move(userConnection));
    }

    [[nodiscard]] std::shared_ptr<Implementations::TaskFunction::IEntitySynchronisationBuilder>
    GetSyncStepBuilder(std::shared_ptr<Common::Sqlite::Database::SQLiteAsyncConnectionExt> userConnection,
                       std::optional<std::type_index> repairSyncType, bool repairAll) override
    {
        std::vector<StepBuilderPtr> builders = _syncStepBuilders;
        if (_repairSyncStepBuilder && (repairAll || repairSyncType == Type())) {
            _repairSyncStepBuilder->SetUserConnection(userConnection);
            builders.push_back(_repairSyncStepBuilder);
        }
        return std::make_shared<Services::Synchronization::EntitySynchronisationBuilder<T>>(std::move(userConnection),
                                                                                            std::move(builders));
    }

    [[nodiscard]] const std::vector<StepBuilderPtr>& SyncStepBuilders() const noexcept { return _syncStepBuilders; }
    [[nodiscard]] const RepairBuilderPtr& RepairSyncStepBuilder() const noexcept { return _repairSyncStepBuilder; }

private:
    const std::vector<StepBuilderPtr> _syncStepBuilders;
    const RepairBuilderPtr _repairSyncStepBuilder;
};

} // namespace Lumivast::EntityModel::Synchronization
