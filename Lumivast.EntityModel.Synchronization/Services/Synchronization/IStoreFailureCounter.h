#pragma once

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! A writer that drops rows it could not store (recording them elsewhere) says how many, so a
//! download can tell whether it may advance the type's version.
class IStoreFailureCounter
{
public:
    virtual ~IStoreFailureCounter() = default;

    //! Rows dropped so far.
    [[nodiscard]] virtual std::int32_t StoreFailures() const = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
