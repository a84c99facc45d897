#pragma once

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnection.h"
#include "Lumivast.Common/Collection/OrderedMap.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace Lumivast::Common::Sqlite::Configurations {

//! A pragma set to apply to a connection: pragma names and the value texts exactly as they go
//! into "pragma {name} = {value}", applied in insertion order. Starts as a copy of the
//! recommended set; change, add or remove entries before applying it. Not synchronised.
class Pragmas : public Collection::OrderedMap<QString, QString>
{
public:
    //! The recommended set, in its order (built once, never changed).
    [[nodiscard]] static const Collection::OrderedMap<QString, QString>& RecommendedPragmas();

    Pragmas();

    //! Applies this set with SetPragmas.
    [[nodiscard]] QCoro::Task<> Apply(std::shared_ptr<Database::SQLiteAsyncConnection> connection) const;
    //! Applies the recommended set with SetPragmas.
    [[nodiscard]] static QCoro::Task<> SetRecommendedPragmas(std::shared_ptr<Database::SQLiteAsyncConnection> connection);
};

} // namespace Lumivast::Common::Sqlite::Configurations
