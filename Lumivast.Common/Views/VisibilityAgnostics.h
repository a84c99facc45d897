#pragma once

#include "Lumivast.Common/Views/IVisibilityAgnostic.h"

#include <any>
#include <memory>
#include <type_traits>

namespace Lumivast::Common::Views {

//! Tells any object that it became visible or invisible when it fulfils IVisibilityAgnostic;
//! other objects, and null, are left alone.
class VisibilityAgnostics
{
public:
    VisibilityAgnostics() = delete;

    template <typename T>
        requires(!std::is_const_v<T>)
    static void RaiseBecameVisible(T* obj, const std::any& state)
    {
        if (IVisibilityAgnostic* agnostic = AsAgnostic(obj)) {
            agnostic->BecameVisible(state);
        }
    }

    template <typename T>
        requires(!std::is_const_v<T>)
    static void RaiseBecameInvisible(T* obj, const std::any& state)
    {
        if (IVisibilityAgnostic* agnostic = AsAgnostic(obj)) {
            agnostic->BecameInvisible(state);
        }
    }

    template <typename T>
    static void RaiseBecameVisible(const std::shared_ptr<T>& obj, const std::any& state)
    {
        RaiseBecameVisible(obj.get(), state);
    }

    template <typename T>
    static void RaiseBecameInvisible(const std::shared_ptr<T>& obj, const std::any& state)
    {
        RaiseBecameInvisible(obj.get(), state);
    }

private:
    template <typename T>
    static IVisibilityAgnostic* AsAgnostic(T* obj)
    {
        if constexpr (std::is_base_of_v<IVisibilityAgnostic, T>) {
            return obj;
        } else if constexpr (std::is_polymorphic_v<T>) {
            // The object may implement the contract through a type its static type does not show.
            return dynamic_cast<IVisibilityAgnostic*>(obj);
        } else {
            return nullptr;
        }
    }
};

} // namespace Lumivast::Common::Views
