#pragma once

// Records and helpers shared by the engine's tests: a synchronised record derived from the
// engine's base record, and a capture of the log lines written while it lives.

#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include "Lumivast.Common/Debugging/Log/InMemoryLogTarget.h"
#include "Lumivast.Common/Debugging/Logger.h"

#include <boost/describe.hpp>

#include <QString>

#include <algorithm>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Tests {

struct Mould : public Models::Database::SyncEntity
{
    QString Name;
    std::int32_t Level = 0;
};
BOOST_DESCRIBE_STRUCT(Mould, (Models::Database::SyncEntity), (Name, Level))

[[nodiscard]] inline std::shared_ptr<Mould> MakeMould(const QString& name, const QString& status = QString())
{
    auto mould = std::make_shared<Mould>();
    mould->Id = QUuid::createUuid();
    mould->Version = 1;
    mould->Name = name;
    mould->SyncStatus = status;
    return mould;
}

//! Routes the log to memory while it lives, then restores the previous target.
class LogCapture
{
public:
    LogCapture()
        : _previous(Common::Debugging::Logger::Target())
        , _target(std::make_shared<Common::Debugging::Log::InMemoryLogTarget>())
    {
        Common::Debugging::Logger::SetTarget(_target);
    }
    ~LogCapture() { Common::Debugging::Logger::SetTarget(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] int Count(const QString& message) const
    {
        const auto entries = _target->Entries();
        return int(std::count_if(entries.begin(), entries.end(),
                                 [&](const auto& entry) { return entry.Message == message; }));
    }

    [[nodiscard]] int CountContaining(const QString& text) const
    {
        const auto entries = _target->Entries();
        return int(std::count_if(entries.begin(), entries.end(),
                                 [&](const auto& entry) { return entry.Message.contains(text); }));
    }

private:
    std::shared_ptr<Common::Debugging::Log::ILogTarget> _previous;
    std::shared_ptr<Common::Debugging::Log::InMemoryLogTarget> _target;
};

} // namespace Lumivast::EntityModel::Synchronization::Tests
