#pragma once

#include "Lumivast.EntityModel.Synchronization/Models/Login/Authentication.h"

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! An authentication as it is handed around: an immutable snapshot, replaced as a whole and never
//! changed in place, so a request that holds one is never raced by a refresh. Null means none.
using AuthenticationPtr = std::shared_ptr<const Authentication>;

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
