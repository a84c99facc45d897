#pragma once

namespace Lumivast::ContentModel {

//! A record that carries a version, such as every synchronised record.
template <typename T>
class IVersioned
{
public:
    virtual ~IVersioned() = default;

    [[nodiscard]] virtual T Version() const = 0;
};

} // namespace Lumivast::ContentModel
