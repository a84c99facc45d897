#pragma once

#include <QString>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Models::Login {

//! The credentials of one sign-in. The password exists only here and in the request built from
//! it; nothing stores or logs it.
class ILoginIdentification
{
public:
    virtual ~ILoginIdentification() = default;

    [[nodiscard]] virtual QString UserName() const = 0;
    [[nodiscard]] virtual QString Password() const = 0;

protected:
    ILoginIdentification() = default;
    ILoginIdentification(const ILoginIdentification&) = default;
    ILoginIdentification& operator=(const ILoginIdentification&) = default;
};

using ILoginIdentificationPtr = std::shared_ptr<const ILoginIdentification>;

} // namespace Lumivast::EntityModel::Synchronization::Models::Login
