#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Transactional {

//! The family of transaction failures; never raised itself.
class TransactionException : public Common::System::Exception
{
public:
    using Exception::Exception;
};

} // namespace Lumivast::EntityModel::Transactional
