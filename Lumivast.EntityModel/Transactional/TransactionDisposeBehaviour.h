#pragma once

#include <cstdint>

namespace Lumivast::EntityModel::Transactional {

//! What disposing a transaction that is still open does to it.
enum class TransactionDisposeBehaviour : std::int32_t
{
    Commit = 0,
    Rollback = 1,
};

} // namespace Lumivast::EntityModel::Transactional
