#pragma once

#include "Lumivast.Common/Attributes/Attribute.h"

namespace Lumivast::EntityModel::Synchronization::Services::Synchronization {

//! Marks a screen that allows synchronisation. Nothing in the engine reads it.
class SynchronizationAllowedAttribute final : public Common::Attributes::Attribute
{
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Synchronization
