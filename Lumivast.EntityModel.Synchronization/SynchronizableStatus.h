#pragma once

#include "Lumivast.EntityModel.Synchronization/SynchronizationSemantics.h"

#include <QString>

namespace Lumivast::EntityModel::Synchronization {

//! One row state: the text a row stores in its SyncStatus column and what it means. Immutable;
//! two statuses are equal when their identifiers are (ordinal, case-sensitive).
class SynchronizableStatus
{
public:
    //! ArgumentNullException("identifier") for a null identifier.
    SynchronizableStatus(QString identifier, SynchronizationSemantics semantic);

    [[nodiscard]] const QString& Identifier() const noexcept { return _identifier; }
    [[nodiscard]] SynchronizationSemantics Semantic() const noexcept { return _semantic; }

    [[nodiscard]] bool operator==(const SynchronizableStatus& other) const noexcept
    {
        return _identifier == other._identifier;
    }

private:
    QString _identifier;
    SynchronizationSemantics _semantic;
};

} // namespace Lumivast::EntityModel::Synchronization
