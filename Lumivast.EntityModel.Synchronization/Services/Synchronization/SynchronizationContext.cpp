#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationContext.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/DefaultEntitySynchronizationErrorSetter.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

namespace {

template <typename T>
std::shared_ptr<T> Required(std::shared_ptr<T> value, const char* name)
{
    if (!value)
        throw Common::System::ArgumentNullException(QString::fromLatin1(name));
    return value;
}

} // namespace

SynchronizationContext::SynchronizationContext(
    std::shared_ptr<IVersionStorage> versionStorage, std::shared_ptr<EntityModel::IEntityManager> entityManager,
    std::shared_ptr<Remote::IRemoteAdapterRegistry> remoteAdapterRegistry,
    std::shared_ptr<ISynchronizableStatusConstraintsCollection> statusConstraintsCollection,
    std::shared_ptr<IEntitySynchronizationErrorSetter> errorSetter)
    : _versionStorage(Required(std::move(versionStorage), "versionStorage"))
    , _entityManager(Required(std::move(entityManager), "entityManager"))
    , _remoteAdapterRegistry(Required(std::move(remoteAdapterRegistry), "remoteAdapterRegistry"))
    , _statusConstraintsCollection(Required(std::move(statusConstraintsCollection), "statusConstraintsCollection"))
    , _errorSetter(errorSetter ? std::move(errorSetter)
                               : std::make_shared<Implementations::DefaultEntitySynchronizationErrorSetter>())
{
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
