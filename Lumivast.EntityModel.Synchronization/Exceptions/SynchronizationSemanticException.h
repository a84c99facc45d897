#pragma once

#include "Lumivast.Common/System/Exception.h"

namespace Lumivast::EntityModel::Synchronization::Exceptions {

//! A set of status constraints that lacks a status of a required meaning.
class SynchronizationSemanticException : public Common::System::Exception
{
public:
    using Common::System::Exception::Exception;

    //! "Found no synchronization status with {semantic} semantic in status constraints".
    [[nodiscard]] static SynchronizationSemanticException MissingStatus(const QString& semantic)
    {
        return SynchronizationSemanticException(
            QStringLiteral("Found no synchronization status with %1 semantic in status constraints").arg(semantic));
    }
};

} // namespace Lumivast::EntityModel::Synchronization::Exceptions
