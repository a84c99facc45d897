#pragma once

#include <QString>

#include <source_location>

namespace Lumivast::Common::System {

//! The bare name of the member a source location lies in: "RunSync" for
//! "QCoro::Task<void> Ns::SyncService::RunSync(std::stop_token)". A lambda, a local class or a
//! coroutine body reports its enclosing member, as callers expect of a log line.
[[nodiscard]] QString MemberName(const char* functionName);
[[nodiscard]] inline QString MemberName(const std::source_location& location)
{
    return MemberName(location.function_name());
}

//! The call site of a log call or a contract: member, line and source file path.
struct CallerInfo
{
    QString Member;
    int Line = -1;
    QString Path;

    [[nodiscard]] static CallerInfo From(const std::source_location& location)
    {
        return {MemberName(location), static_cast<int>(location.line()),
                QString::fromUtf8(location.file_name())};
    }
};

} // namespace Lumivast::Common::System
