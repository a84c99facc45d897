/*
 * Implements the parts of the sign-in reply that need a check or a calculation: narrowing the user
 * to its concrete type and turning a lifetime into a point in time.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Login/Authentication.h"

#include "Lumivast.EntityModel.Synchronization/Models/Login/ExpirationConverter.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Models::Login {

void Authentication::SetUser(std::shared_ptr<Database::User::IUser> user)
{
    if (!user) {
        SpecificUser = nullptr;
        return;
    }
    auto specific = std::dynamic_pointer_cast<Database::User::User>(user);
    // Thrown before the assignment, so a rejected user leaves the previous one in place.
    if (!specific)
        throw Common::System::InvalidCastException(QStringLiteral("The user of an authentication must be a User."));
    SpecificUser = std::move(specific);
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Login

void Lumivast::Common::Serializing::Json::JsonTraits<Lumivast::EntityModel::Synchronization::Models::Login::Authentication>::AfterRead(
    Lumivast::EntityModel::Synchronization::Models::Login::Authentication& record, const QJsonObject& json)
{
    using Lumivast::EntityModel::Synchronization::Models::Login::ExpirationConverter;
    // A reply without the key keeps the expiry the record already has. A key holding null is still
    // found and makes ReadJson throw.
    const auto it = json.constFind(QStringLiteral("expires_in"));
    if (it != json.constEnd())
        record.AccessTokenExpiryDate = ExpirationConverter::ReadJson(*it);
}
