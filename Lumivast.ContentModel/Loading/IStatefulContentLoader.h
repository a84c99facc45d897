#pragma once

#include "Lumivast.ContentModel/Loading/IContentLoader.h"
#include "Lumivast.ContentModel/Loading/ILoadStateInfo.h"

#include <memory>

namespace Lumivast::ContentModel::Loading {

//! A content loader with the observable load state of its content.
template <typename T>
class IStatefulContentLoader : public IContentLoader<T>
{
public:
    [[nodiscard]] virtual std::shared_ptr<ILoadStateInfo> LoadStateInfo() const = 0;
};

} // namespace Lumivast::ContentModel::Loading
