#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::ContentModel::Collections::Diff::Persistency {

//! Writing differences away failed. Constructed without arguments, with a message, or with a
//! message and the failure that caused it.
class PersistException : public Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::ContentModel::Collections::Diff::Persistency
