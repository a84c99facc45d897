#pragma once

#include <QCoro/QCoroTask>
#include <QSet>
#include <QUuid>

namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction {

//! The ids of the local rows of T that a run must not overwrite.
template <typename T>
class IIdRetriever
{
public:
    virtual ~IIdRetriever() = default;

    [[nodiscard]] virtual QCoro::Task<QSet<QUuid>> Fetch() = 0;
};

} // namespace Lumivast::EntityModel::Synchronization::Implementations::TaskFunction
