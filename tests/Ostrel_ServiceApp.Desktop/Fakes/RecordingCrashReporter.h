/*
 * An in-memory crash reporter for tests: a captured exception becomes one line of text, and a
 * message is stored beside its severity. One mutex guards the three lists, so the code under test
 * may report from another thread while the test reads. The getters return copies taken under that
 * lock, which later reports don't change.
 */
#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"

#include "Lumivast.Common/System/Exception.h"

#include <QStringList>

#include <mutex>

namespace Ostrel_ServiceApp::Testing {

//! Keeps what was reported: exceptions as "{type}: {message}", messages as they are.
class RecordingCrashReporter : public Core::Shared::Services::ICrashReporter
{
public:
    void CaptureException(std::exception_ptr exception) noexcept override
    {
        const std::lock_guard lock(_mutex);
        _exceptions << Lumivast::Common::System::ExceptionTypeName(exception) + QStringLiteral(": ")
                + Lumivast::Common::System::ExceptionMessage(exception);
    }
    void CaptureMessage(const QString& message, Lumivast::Common::Debugging::Severity level) noexcept override
    {
        const std::lock_guard lock(_mutex);
        _messages << message;
        // Appended under the same lock as the message, so the level at an index belongs to the
        // message at that index.
        _levels << level;
    }

    [[nodiscard]] QStringList Exceptions() const
    {
        const std::lock_guard lock(_mutex);
        return _exceptions;
    }
    [[nodiscard]] QStringList Messages() const
    {
        const std::lock_guard lock(_mutex);
        return _messages;
    }
    [[nodiscard]] QList<Lumivast::Common::Debugging::Severity> Levels() const
    {
        const std::lock_guard lock(_mutex);
        return _levels;
    }

private:
    mutable std::mutex _mutex;
    QStringList _exceptions;
    QStringList _messages;
    QList<Lumivast::Common::Debugging::Severity> _levels;
};

} // namespace Ostrel_ServiceApp::Testing
