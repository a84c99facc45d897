/*
 * Checks that a type-erased entity comes back only as the type it was stored under: for another
 * type Cast throws and TryCast gives null.
 */
#include "Lumivast.EntityModel/EntityObject.h"

#include "RepositoryMocks.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Tests {

TEST(EntityObjectTest, CastsBackToItsOwnTypeOnly)
{
    const auto tool = std::make_shared<Tool>();
    const EntityObject object(tool);
    EXPECT_EQ(object.Cast<Tool>(), tool);
    EXPECT_EQ(object.TryCast<Part>(), nullptr);
    try {
        (void)object.Cast<Part>();
        // Reached only if the cast returned; without it, a missing exception would pass unnoticed.
        ADD_FAILURE() << "cast";
    } catch (const Common::System::InvalidCastException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Unable to cast object of type 'Lumivast.EntityModel.Tests.Tool' to type "
                                                  "'Lumivast.EntityModel.Tests.Part'."));
    }
    // None casts to none of any type.
    EXPECT_EQ(EntityObject().Cast<Part>(), nullptr);
    // A null Tool pointer counts as none, so casting it to Part gives null instead of throwing.
    EXPECT_EQ(EntityObject(std::shared_ptr<Tool>()).Cast<Part>(), nullptr);
    EXPECT_EQ(EntityObject(std::shared_ptr<const Tool>(tool)), object);
}

} // namespace Lumivast::EntityModel::Tests
