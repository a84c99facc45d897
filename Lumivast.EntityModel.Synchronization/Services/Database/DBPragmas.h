#pragma once

#include "Lumivast.Common/Collection/OrderedMap.h"

#include <QString>

namespace Lumivast::EntityModel::Synchronization::Services::Database {

//! The pragma table the engine applies to the main database right after setting it up and to
//! every user database right after opening it, in this order.
class DBPragmas
{
public:
    DBPragmas() = delete;

    //! Pragma names and value texts exactly as they go into "pragma {name} = {value}" (the
    //! encoding's value carries its double quotes). Built once, never changed.
    [[nodiscard]] static const Common::Collection::OrderedMap<QString, QString>& Pragmas();
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
