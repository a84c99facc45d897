/*
 * Supplies the default text of a row; typeid of the object gives the derived record's type.
 */
#include "Lumivast.EntityModel.Synchronization/ISynchronizable.h"

#include "Lumivast.Common/System/TypeName.h"

#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization {

QString ISynchronizable::ToString() const
{
    return Common::System::FullTypeName(typeid(*this));
}

} // namespace Lumivast::EntityModel::Synchronization
