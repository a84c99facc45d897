#pragma once

#include "Lumivast.EntityModel/Transactional/TransactionException.h"

namespace Lumivast::EntityModel::Transactional {

//! A transaction that has already ended was committed or rolled back again.
class TransactionCompletedException : public TransactionException
{
public:
    using TransactionException::TransactionException;
};

} // namespace Lumivast::EntityModel::Transactional
