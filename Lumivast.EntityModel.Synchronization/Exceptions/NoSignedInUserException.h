#pragma once

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Exceptions {

//! An operation on the signed-in user's data while nobody is signed in.
class NoSignedInUserException : public Common::System::InvalidOperationException
{
public:
    NoSignedInUserException()
        : InvalidOperationException(QStringLiteral("No user is signed in."))
    {
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
