#pragma once

#include <QCoro/QCoroTask>

#include <cstdint>

namespace Lumivast::ContentModel {

//! Something that can count its items asynchronously: a repository its rows, a query the rows it
//! selects.
class IAsyncCountable
{
public:
    virtual ~IAsyncCountable() = default;

    [[nodiscard]] virtual QCoro::Task<std::int32_t> Count() = 0;
};

} // namespace Lumivast::ContentModel
