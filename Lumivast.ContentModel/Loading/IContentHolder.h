#pragma once

namespace Lumivast::ContentModel::Loading {

//! A view model's loaded content.
template <typename T>
class IContentHolder
{
public:
    virtual ~IContentHolder() = default;

    [[nodiscard]] virtual T Content() const = 0;
};

} // namespace Lumivast::ContentModel::Loading
