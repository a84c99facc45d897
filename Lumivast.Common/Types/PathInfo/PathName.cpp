/*
 * Lists the names that BasePathInfoProvider requires its lookup to answer.
 */
#include "Lumivast.Common/Types/PathInfo/PathName.h"

namespace Lumivast::Common::Types::PathInfo {

QStringList PathName::All()
{
    return {ApplicationData, UserDocuments, Caches};
}

} // namespace Lumivast::Common::Types::PathInfo
