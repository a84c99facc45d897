/*
 * Passes once the savepoint and transaction headers compile together; the test body is empty.
 */
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteSavepointOpener.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/SqliteTransactionable.h"
#include "Lumivast.EntityModel.Sqlite/Transactional/TransactionableExtension.h"

#include <gtest/gtest.h>

TEST(SqliteConnectionHolderSmoke, Builds) {}
