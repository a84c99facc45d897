#pragma once

#include "Lumivast.Common.Sqlite/ISchemaManager.h"

#include <QString>

#include <memory>

namespace Lumivast::Common::Sqlite {

//! The schema manager last applied to each connection label.
class ISchemaManagerProvider
{
public:
    virtual ~ISchemaManagerProvider() = default;

    //! The schema manager last applied to the label, or null (also for a label not set up).
    [[nodiscard]] virtual std::shared_ptr<ISchemaManager> GetSchemaManager(const QString& connectionLabel) const = 0;
};

} // namespace Lumivast::Common::Sqlite
