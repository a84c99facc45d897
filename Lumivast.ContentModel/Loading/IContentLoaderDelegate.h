#pragma once

#include "Lumivast.ContentModel/Loading/IErrorDescriptionBuilder.h"

#include <QCoro/QCoroTask>

#include <stop_token>

namespace Lumivast::ContentModel::Loading {

//! What a delegating content loader asks of its owner: the loading itself, whether loaded
//! content counts as content, and the description of a failure.
template <typename T>
class IContentLoaderDelegate : public IErrorDescriptionBuilder
{
public:
    [[nodiscard]] virtual QCoro::Task<T> DoLoadContent(std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual bool HasAnyContent(const T& content) = 0;
};

} // namespace Lumivast::ContentModel::Loading
