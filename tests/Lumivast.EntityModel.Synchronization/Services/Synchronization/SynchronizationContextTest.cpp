/*
 * Checks that a context built without an error setter supplies the default one, and that its
 * constructor refuses null collaborators by parameter name.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/SynchronizationContext.h"

#include "Lumivast.EntityModel.Synchronization/Implementations/DefaultEntitySynchronizationErrorSetter.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/QueryMaxVersionStorage.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/SimpleStatusConstraints.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/RemoteAdapterRegistry.h"
#include "Lumivast.EntityModel/Implementations/EntityManager.h"
#include "Lumivast.EntityModel/Transactional/NoOpTransactionable.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

TEST(SynchronizationContextTest, CollaboratorsAreRequiredInOrderAndTheErrorSetterDefaults)
{
    // A manager over a transactionable that does nothing is enough here, because the test only
    // constructs the context and never runs a query.
    auto manager = std::make_shared<EntityModel::Implementations::EntityManager>(
        std::make_shared<EntityModel::Transactional::NoOpTransactionable>());
    auto versions = std::make_shared<Implementations::QueryMaxVersionStorage>(manager);
    auto registry = std::make_shared<Remote::RemoteAdapterRegistry>();
    auto constraints = Implementations::SimpleStatusConstraints::DefaultCollection();

    const SynchronizationContext context(versions, manager, registry, constraints);
    // The pointer cast yields null for any other setter type, so this checks the concrete class
    // and not just that a setter is present.
    EXPECT_NE(std::dynamic_pointer_cast<Implementations::DefaultEntitySynchronizationErrorSetter>(context.ErrorSetter()), nullptr);
    try {
        // With all four arguments null, the name reported shows which check comes first.
        SynchronizationContext(nullptr, nullptr, nullptr, nullptr);
        FAIL();
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("versionStorage"));
    }
    try {
        // Only the last argument is null, so the three checks before it pass and the fourth has to
        // catch it. Without that check the constructor would succeed and FAIL would end the test.
        SynchronizationContext(versions, manager, registry, nullptr);
        FAIL();
    } catch (const Common::System::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("statusConstraintsCollection"));
    }
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
