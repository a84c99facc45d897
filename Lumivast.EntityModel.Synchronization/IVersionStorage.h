/*
 * Keeps a version mark per record type; the templates turn a compile-time type into the type_info
 * that the virtual methods take.
 */
#pragma once

#include <QCoro/QCoroTask>

#include <stop_token>
#include <typeindex>
#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization {

//! The highest version received so far per record type; 0 when nothing was stored.
class IVersionStorage
{
public:
    virtual ~IVersionStorage() = default;

    [[nodiscard]] virtual QCoro::Task<qint64> GetCurrentMaxVersion(const std::type_info& type,
                                                                   std::stop_token cancellationToken) = 0;
    [[nodiscard]] virtual QCoro::Task<void> SetCurrentMaxVersion(const std::type_info& type, qint64 version,
                                                                 std::stop_token cancellationToken) = 0;

    // Adds a default stop token, which never requests a stop. The type_info from typeid lives
    // until the program ends, so the reference stays valid while the task is suspended.
    template <typename T>
    [[nodiscard]] QCoro::Task<qint64> GetCurrentMaxVersion(std::stop_token cancellationToken = {})
    {
        return GetCurrentMaxVersion(typeid(T), std::move(cancellationToken));
    }
    // Overriding the virtual overload in a derived class hides this template there unless a using
    // declaration brings it back.
    template <typename T>
    [[nodiscard]] QCoro::Task<void> SetCurrentMaxVersion(qint64 version, std::stop_token cancellationToken = {})
    {
        return SetCurrentMaxVersion(typeid(T), version, std::move(cancellationToken));
    }
};

} // namespace Lumivast::EntityModel::Synchronization
