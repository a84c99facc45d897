/*
 * Stores page registrations by name and keeps the names in a separate list, because a QHash has no
 * dependable order.
 */
#include "Ostrel_ServiceApp.Core/Shared/Navigation/PageRegistry.h"

#include "Lumivast.Common/System/ArgumentException.h"

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

void PageRegistry::Register(const QString& name, PageRegistration registration)
{
    if (name.trimmed().isEmpty())
        throw Lumivast::Common::System::ArgumentException(QStringLiteral("A page needs a name."), QStringLiteral("name"));
    if (!registration.Source.isValid())
        throw Lumivast::Common::System::ArgumentException(
            QStringLiteral("The page %1 needs a valid QML source.").arg(name), QStringLiteral("registration"));
    // A repeated name keeps its first place: registering A, B, A lists A, B, with the newer A.
    // Both checks come earlier, so a rejected registration changes nothing.
    if (!_pages.contains(name))
        _order.append(name);
    _pages.insert(name, std::move(registration));
}

std::optional<PageRegistration> PageRegistry::Find(const QString& name) const
{
    const auto it = _pages.constFind(name);
    if (it == _pages.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
