/*
 * Begins a transaction on the no-op transactionable, waits for the task that yields it, and checks
 * that a transaction nobody has touched yet reports Commit as its dispose behaviour.
 */
#include "Lumivast.EntityModel/Transactional/BaseTransaction.h"
#include "Lumivast.EntityModel/Transactional/NoOpTransactionable.h"
#include "Lumivast.EntityModel/Transactional/TransactionCompletedException.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Transactional::Tests {

TEST(BaseTransactionSmoke, Builds)
{
    NoOpTransactionable transactionable;
    auto transaction = Lumivast::Testing::WaitFor(transactionable.BeginTransactionAsync());
    EXPECT_EQ(transaction->Behaviour(), TransactionDisposeBehaviour::Commit);
}

} // namespace Lumivast::EntityModel::Transactional::Tests
