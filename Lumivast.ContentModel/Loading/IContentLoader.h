#pragma once

#include <QCoro/QCoroTask>

#include <stop_token>

namespace Lumivast::ContentModel::Loading {

//! Loads one piece of content asynchronously.
template <typename T>
class IContentLoader
{
public:
    virtual ~IContentLoader() = default;

    [[nodiscard]] virtual QCoro::Task<T> LoadContent(std::stop_token cancellationToken) = 0;
};

} // namespace Lumivast::ContentModel::Loading
