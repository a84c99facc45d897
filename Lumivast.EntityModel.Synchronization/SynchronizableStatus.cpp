/*
 * Pairs a status's identifier with its meaning and refuses a null identifier.
 */
#include "Lumivast.EntityModel.Synchronization/SynchronizableStatus.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Lumivast::EntityModel::Synchronization {

SynchronizableStatus::SynchronizableStatus(QString identifier, SynchronizationSemantics semantic)
    : _identifier(std::move(identifier))
    , _semantic(semantic)
{
    // Tests the member because the parameter has already been moved from; an empty, non-null
    // string passes.
    if (_identifier.isNull())
        throw Common::System::ArgumentNullException(QStringLiteral("identifier"));
}

} // namespace Lumivast::EntityModel::Synchronization
