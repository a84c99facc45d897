/*
 * Checks a repository that stands in front of another one and passes calls on to it. The first
 * test covers which targets are accepted and how one target can be read back through either
 * interface. The second sets expectations on the target mock, calls the forwarding repository and
 * compares what comes out. The mock answers with finished or failing tasks, which WaitFor turns
 * into a plain result or a thrown exception.
 */
#include "Lumivast.EntityModel/Implementations/DelegatingEntityRepository.h"

#include "../RepositoryMocks.h"

#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Tests {

using namespace Common::Linq::Expressions;
using Implementations::DelegatingEntityRepository;
using Lumivast::Testing::WaitFor;
using testing::_;
using testing::Return;

TEST(DelegatingEntityRepositoryTest, TargetChecks)
{
    const auto target = std::make_shared<RepositoryMock<Tool>>();
    DelegatingEntityRepository<Tool> repository(target);
    EXPECT_EQ(repository.NonGenericRepository(), std::static_pointer_cast<IEntityRepository>(target));

    try {
        repository.SetRepository(nullptr);
        ADD_FAILURE() << "accepted";
    } catch (const Common::System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("value"));
    }
    try {
        // This mock has the typed interface alone, so it compiles as an argument and can be
        // refused only at run time.
        repository.SetRepository(std::make_shared<TypedRepositoryMock<Tool>>());
        ADD_FAILURE() << "accepted";
    } catch (const Common::System::ArgumentException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("The given value does not implement the IEntityRepository interface"));
    }
    // Both refused calls must leave the earlier target in place.
    EXPECT_EQ(repository.Repository(), std::static_pointer_cast<Generics::IEntityRepository<Tool>>(target));

    const std::shared_ptr<IEntityRepository> parts = std::make_shared<RepositoryMock<Part>>();
    // The untyped pointer hides the entity type, so a Part repository offered for Tool is found
    // out only when the constructor runs.
    EXPECT_THROW(DelegatingEntityRepository<Tool>{parts}, Common::System::InvalidCastException);
    const std::shared_ptr<IEntityRepository> tools = target;
    EXPECT_EQ(DelegatingEntityRepository<Tool>(tools).Repository(), repository.Repository());
}

// Calls reach the target with their arguments; results and failures come back unchanged.
TEST(DelegatingEntityRepositoryTest, ForwardsToTheTarget)
{
    const auto target = std::make_shared<RepositoryMock<Tool>>();
    DelegatingEntityRepository<Tool> repository(target);
    const auto tool = std::make_shared<Tool>();
    std::stop_source source;

    // An names the parameter type because the mock has a typed and an untyped Fetch with four
    // arguments; a bare wildcard would be ambiguous.
    EXPECT_CALL(*target, Fetch(testing::An<Common::Linq::Expressions::PredicateExpr<Tool>>(), 5, 2, _))
        .WillOnce([&](auto predicate, auto, auto, std::stop_token token) {
            EXPECT_EQ(predicate.ToString(), QStringLiteral("x => (x.Name == \"A\")"));
            // A default token would answer false here, so this notices a token dropped on the way.
            EXPECT_TRUE(token.stop_possible());
            return Ready(std::vector{tool});
        });
    EXPECT_EQ(WaitFor(repository.Fetch(Col(&Tool::Name) == "A", 5, 2, source.get_token())), std::vector{tool});

    EXPECT_CALL(*target, Insert(testing::An<std::vector<EntityObject>>(), _)).WillOnce([](std::vector<EntityObject> entities, auto) {
        return Ready(std::move(entities));
    });
    EXPECT_EQ(WaitFor(repository.Insert(std::vector<EntityObject>{tool}, {})).at(0).Cast<Tool>(), tool);

    EXPECT_CALL(*target, Delete(testing::An<Common::Linq::Expressions::PredicateExpr<Tool>>())).WillOnce([](auto) {
        return Failing<std::int32_t>(Common::System::TimeoutException(QStringLiteral("slow")));
    });
    EXPECT_THROW((void)WaitFor(repository.Delete(Col(&Tool::Id) > 1)), Common::System::TimeoutException);

    EXPECT_CALL(*target, Count()).WillOnce([] { return Ready(std::int32_t{3}); });
    EXPECT_EQ(WaitFor(repository.Count()), 3);
}

} // namespace Lumivast::EntityModel::Tests
