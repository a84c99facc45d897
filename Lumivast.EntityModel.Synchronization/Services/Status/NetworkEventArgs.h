#pragma once

namespace Lumivast::EntityModel::Synchronization::Services::Status {

//! What a change of the network tells its listeners.
class NetworkEventArgs
{
public:
    explicit NetworkEventArgs(bool hasInternet) noexcept : _hasInternet(hasInternet) {}

    [[nodiscard]] bool HasInternet() const noexcept { return _hasInternet; }

private:
    bool _hasInternet;
};

} // namespace Lumivast::EntityModel::Synchronization::Services::Status
