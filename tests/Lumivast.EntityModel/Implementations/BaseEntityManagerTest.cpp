/*
 * Checks the registry that maps entity types to repositories and passes transactions on to the
 * transactionable it was given. Repositories are mocks that merely serve as identities: the tests
 * compare pointers and the order of types, and call nothing on them. Only the last test sets an
 * expectation, to follow a stop token through the manager into the mock.
 */
#include "Lumivast.EntityModel/Implementations/EntityManager.h"

#include "../RepositoryMocks.h"

#include "Lumivast.EntityModel/Transactional/ITransactionable.h"
#include "Lumivast.EntityModel/Transactional/NoOpTransaction.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace Lumivast::EntityModel::Tests {

using Implementations::EntityManager;
using testing::_;
using testing::ByMove;
using testing::Return;

namespace {

class TransactionableMock : public Transactional::ITransactionable
{
public:
    MOCK_METHOD(QCoro::Task<std::unique_ptr<Transactional::ITransaction>>, BeginTransactionAsync, (std::stop_token), (override));
};

// A mocked coroutine method has to return a task, so this wraps a do-nothing transaction in one
// that can be awaited.
QCoro::Task<std::unique_ptr<Transactional::ITransaction>> NoOpTransaction()
{
    co_return std::make_unique<Transactional::NoOpTransaction>();
}

} // namespace

class BaseEntityManagerTest : public testing::Test
{
protected:
    // Declared before Manager, whose initialiser takes it; in the reverse order the manager would
    // be built from a pointer not yet constructed.
    std::shared_ptr<TransactionableMock> Transactionable = std::make_shared<TransactionableMock>();
    EntityManager Manager{Transactionable};
    std::shared_ptr<RepositoryMock<Tool>> Tools = std::make_shared<RepositoryMock<Tool>>();
    std::shared_ptr<RepositoryMock<Part>> Parts = std::make_shared<RepositoryMock<Part>>();
};

TEST_F(BaseEntityManagerTest, ANewManagerHasNoRepositories)
{
    EXPECT_TRUE(Manager.ManagedEntityTypes().empty());
    // An unknown type gives null and not an exception, in the untyped lookup as well as the typed
    // one.
    EXPECT_EQ(Manager.RepositoryFor(typeid(Tool)), nullptr);
    EXPECT_EQ(Manager.RepositoryFor<Tool>(), nullptr);
}

TEST_F(BaseEntityManagerTest, RegistrationsChainAndReplace)
{
    const auto replacement = std::make_shared<RepositoryMock<Tool>>();
    Manager.AddRepository<Tool>(Tools).AddRepository(Parts).AddRepository(typeid(Tool), replacement);
    // Tool was registered twice but is listed once, and still ahead of Part: replacing a
    // repository keeps the type's original place.
    EXPECT_EQ(Manager.ManagedEntityTypes(), (std::vector<std::type_index>{typeid(Tool), typeid(Part)}));
    // The casts to the interface give both sides the same pointer type, so the comparison is about
    // the object and not about the mock's class.
    EXPECT_EQ(Manager.RepositoryFor(typeid(Tool)), std::static_pointer_cast<IEntityRepository>(replacement));
    EXPECT_EQ(Manager.RepositoryFor<Tool>(), std::static_pointer_cast<Generics::IEntityRepository<Tool>>(replacement));
    EXPECT_EQ(Manager.RepositoryFor<Part>(), std::static_pointer_cast<Generics::IEntityRepository<Part>>(Parts));

    // A list read is a copy: changing it leaves the registry as it is.
    auto types = Manager.ManagedEntityTypes();
    types.clear();
    EXPECT_EQ(Manager.ManagedEntityTypes().size(), 2u);
}

TEST_F(BaseEntityManagerTest, RefusedRegistrations)
{
    try {
        // This call compiles, because the mock fits the typed parameter; the refusal comes at run
        // time, when the untyped interface is not found.
        Manager.AddRepository<Tool>(std::make_shared<TypedRepositoryMock<Tool>>());
        ADD_FAILURE() << "registered";
    } catch (const Common::System::ArgumentException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("The given repository does not implement IEntityRepository"));
    }
    // A refused repository must not leave its type behind in the list.
    EXPECT_TRUE(Manager.ManagedEntityTypes().empty());
    try {
        Manager.AddRepository(typeid(Tool), nullptr);
        ADD_FAILURE() << "registered";
    } catch (const Common::System::ArgumentNullException& error) {
        // Two different null arguments are refused in this test, and the parameter name tells
        // which one was meant.
        EXPECT_EQ(error.ParamName(), QStringLiteral("repository"));
    }
    try {
        EntityManager manager(nullptr);
        ADD_FAILURE() << "constructed";
    } catch (const Common::System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("transactionable"));
    }
}

// A repository registered under another type is not handed out as a typed one.
TEST_F(BaseEntityManagerTest, TypedLookupOfAForeignRepository)
{
    // The untyped overload accepts a repository of Part under Tool without complaint; the mismatch
    // shows only when a typed repository is asked for.
    Manager.AddRepository(typeid(Tool), Parts);
    EXPECT_THROW((void)Manager.RepositoryFor<Tool>(), Common::System::InvalidCastException);
}

TEST_F(BaseEntityManagerTest, RegistersGivenRepositoriesInOrderAndForwardsTransactions)
{
    // Part comes first here, the reverse of the chained registrations above, so the expected list
    // follows the given order.
    EntityManager manager(Transactionable, {{typeid(Part), Parts}, {typeid(Tool), Tools}});
    EXPECT_EQ(manager.ManagedEntityTypes(), (std::vector<std::type_index>{typeid(Part), typeid(Tool)}));
    EXPECT_EQ(manager.Transactionable(), Transactionable);

    // The caller's token itself reaches the transactionable: stopping the caller's source is seen there.
    std::stop_source source;
    // The stop is requested while the call is under way. A token from another source would still
    // report false afterwards, which is how the second check tells them apart. Capturing source by
    // reference is fine because WaitFor finishes before it goes out of scope.
    EXPECT_CALL(*Transactionable, BeginTransactionAsync(_)).WillOnce([&](std::stop_token token) {
        EXPECT_FALSE(token.stop_requested());
        source.request_stop();
        EXPECT_TRUE(token.stop_requested());
        return NoOpTransaction();
    });
    const auto transaction = Lumivast::Testing::WaitFor(manager.BeginTransactionAsync(source.get_token()));
    // The task's result passes through the manager: the transaction received is of the kind the
    // mock returned.
    EXPECT_NE(dynamic_cast<Transactional::NoOpTransaction*>(transaction.get()), nullptr);
}

} // namespace Lumivast::EntityModel::Tests
