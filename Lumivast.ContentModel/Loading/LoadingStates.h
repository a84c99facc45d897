#pragma once

#include <QMetaType>

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Lumivast::ContentModel::Loading {

//! Where the loading of a piece of content stands.
enum class LoadingStates : std::int32_t
{
    Initial = 0,
    Loading = 1,
    Loaded = 2,
    Error = 3,
};
BOOST_DESCRIBE_ENUM(LoadingStates, Initial, Loading, Loaded, Error)

} // namespace Lumivast::ContentModel::Loading

Q_DECLARE_METATYPE(Lumivast::ContentModel::Loading::LoadingStates)
