#pragma once

#include "Lumivast.Common/Debugging/Log/BaseFormattingLogTarget.h"

#include <QPointer>

#include <memory>
#include <mutex>

class QIODevice;
class QTextStream;

namespace Lumivast::Common::Debugging::Log {

//! Writes each line, followed by "\n", to a text writer, and never flushes it: text reaches the
//! device when the writer's buffer fills or when the writer or device is flushed or closed.
//!
//! Over a device the target makes a writer of its own that encodes UTF-8, with a byte-order mark
//! when the device stands at position 0; closing the device flushes that writer into it, and so
//! does destroying the target while the device still exists. Over a caller's writer the caller
//! flushes. The target never owns, flushes or closes the caller's device or writer; a caller's
//! writer must outlive the target. Lines of concurrent callers are written one at a time.
class StreamWriteLogTarget : public BaseFormattingLogTarget
{
public:
    //! Throw ArgumentNullException("stream") / ("writer") / ("formatter") for a null argument.
    explicit StreamWriteLogTarget(QIODevice* stream);
    explicit StreamWriteLogTarget(QTextStream* writer);
    StreamWriteLogTarget(QIODevice* stream, std::shared_ptr<ILogEntryFormatter> formatter);
    StreamWriteLogTarget(QTextStream* writer, std::shared_ptr<ILogEntryFormatter> formatter);
    ~StreamWriteLogTarget() override;

    StreamWriteLogTarget(const StreamWriteLogTarget&) = delete;
    StreamWriteLogTarget& operator=(const StreamWriteLogTarget&) = delete;

    using BaseFormattingLogTarget::Log;

protected:
    void Log(const QString& entry) override;

private:
    // Stops the own writer from touching a device that has been destroyed; true when it is gone.
    bool DetachFromDestroyedDevice();

    std::unique_ptr<QTextStream> _ownWriter;
    QPointer<QIODevice> _device;
    QTextStream* _writer = nullptr;
    std::mutex _mutex;
};

} // namespace Lumivast::Common::Debugging::Log
