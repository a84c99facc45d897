/*
 * Carries the refresh token as the sole field of a request body and describes it for JSON
 * conversion under its wire name.
 */
#pragma once

#include "Lumivast.Common/Serializing/Json/JsonTraits.h"

#include <QString>

#include <boost/describe.hpp>

namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies {

//! The body of a refresh request: {"refresh_token": ...}.
struct RefreshToken
{
    QString AuthRefreshToken;
};
BOOST_DESCRIBE_STRUCT(RefreshToken, (), (AuthRefreshToken))

} // namespace Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies

template <>
struct Lumivast::Common::Serializing::Json::JsonTraits<
    Lumivast::EntityModel::Synchronization::HttpTools::RefreshStrategies::RefreshToken>
{
    // Member repeats the field's name as text, so renaming the field means changing it here too.
    static constexpr JsonMemberTraits Members[] = {{.Member = "AuthRefreshToken", .Key = "refresh_token"}};
};
