#pragma once

#include <any>

namespace Lumivast::Common::Views {

//! Content that wants to know when its view becomes visible or invisible. `state` is whatever
//! the caller passes on.
class IVisibilityAgnostic
{
public:
    virtual ~IVisibilityAgnostic() = default;

    virtual void BecameVisible(const std::any& state) = 0;
    virtual void BecameInvisible(const std::any& state) = 0;

protected:
    IVisibilityAgnostic() = default;
    IVisibilityAgnostic(const IVisibilityAgnostic&) = default;
    IVisibilityAgnostic& operator=(const IVisibilityAgnostic&) = default;
};

} // namespace Lumivast::Common::Views
