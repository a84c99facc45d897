#pragma once

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"

#include <boost/describe.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>

namespace Lumivast::EntityModel::Synchronization {

//! The id and version of one row: an element of the server's snapshot ({"Id", "Version"}, keys
//! matched without regard to case) and of the local table's identity query.
struct EntityIdentity
{
    QUuid Id;
    std::int64_t Version = 0;

    EntityIdentity() = default;
    EntityIdentity(QUuid id, std::int64_t version)
        : Id(id)
        , Version(version)
    {
    }

    //! "{id}@{version}".
    [[nodiscard]] QString ToString() const
    {
        return QStringLiteral("%1@%2").arg(Id.toString(QUuid::WithoutBraces)).arg(Version);
    }
};
BOOST_DESCRIBE_STRUCT(EntityIdentity, (), (Id, Version))

} // namespace Lumivast::EntityModel::Synchronization

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::EntityModel::Synchronization::EntityIdentity>
{
    static constexpr JsonMemberTraits Members[] = {
        {.Member = "Id", .Key = "Id"},
        {.Member = "Version", .Key = "Version"},
    };
};
