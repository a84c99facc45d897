#pragma once

#include "Lumivast.Common/Streaming/IKeyStreamedOperation.h"
#include "Lumivast.Common/Streaming/IStreamedOperation.h"

#include <QUuid>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! Deletes the local rows pushed to it, by row or by key; one Flush serves both.
template <typename T>
class IStreamedEntityDeleter : public Common::Streaming::IStreamedOperation<std::shared_ptr<T>>,
                               public Common::Streaming::IKeyStreamedOperation<QUuid>
{
public:
    //! Writes whatever is still buffered, rows and keys alike.
    [[nodiscard]] QCoro::Task<> Flush() override = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
