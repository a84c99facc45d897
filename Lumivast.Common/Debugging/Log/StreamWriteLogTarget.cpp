#include "Lumivast.Common/Debugging/Log/StreamWriteLogTarget.h"

#include "Lumivast.Common/System/ArgumentException.h"

#include <QIODevice>
#include <QStringConverter>
#include <QTextStream>

namespace Lumivast::Common::Debugging::Log {

namespace {

QIODevice* CheckStream(QIODevice* stream)
{
    if (!stream)
        throw System::ArgumentNullException(QStringLiteral("stream"));
    return stream;
}

QTextStream* CheckWriter(QTextStream* writer)
{
    if (!writer)
        throw System::ArgumentNullException(QStringLiteral("writer"));
    return writer;
}

std::unique_ptr<QTextStream> MakeWriter(QIODevice* stream)
{
    auto writer = std::make_unique<QTextStream>(stream);
    writer->setEncoding(QStringConverter::Utf8);
    // A device written from its start gets the byte-order mark; an appended one does not.
    writer->setGenerateByteOrderMark(stream->pos() == 0);
    return writer;
}

} // namespace

StreamWriteLogTarget::StreamWriteLogTarget(QIODevice* stream)
    : _ownWriter(MakeWriter(CheckStream(stream)))
    , _device(stream)
    , _writer(_ownWriter.get())
{
}

StreamWriteLogTarget::StreamWriteLogTarget(QTextStream* writer)
    : _writer(CheckWriter(writer))
{
}

StreamWriteLogTarget::StreamWriteLogTarget(QIODevice* stream,
                                           std::shared_ptr<ILogEntryFormatter> formatter)
    : BaseFormattingLogTarget(std::move(formatter))
    , _ownWriter(MakeWriter(CheckStream(stream)))
    , _device(stream)
    , _writer(_ownWriter.get())
{
}

StreamWriteLogTarget::StreamWriteLogTarget(QTextStream* writer,
                                           std::shared_ptr<ILogEntryFormatter> formatter)
    : BaseFormattingLogTarget(std::move(formatter))
    , _writer(CheckWriter(writer))
{
}

StreamWriteLogTarget::~StreamWriteLogTarget()
{
    // The own writer flushes into its device when destroyed; it must not do so into a device
    // that is gone.
    std::lock_guard lock(_mutex);
    DetachFromDestroyedDevice();
}

void StreamWriteLogTarget::Log(const QString& entry)
{
    std::lock_guard lock(_mutex);
    if (DetachFromDestroyedDevice())
        return;
    *_writer << entry << '\n';
}

bool StreamWriteLogTarget::DetachFromDestroyedDevice()
{
    if (!_ownWriter || _device)
        return false;
    // A failed status makes the writer drop its buffer instead of writing it out.
    _ownWriter->setStatus(QTextStream::WriteFailed);
    return true;
}

} // namespace Lumivast::Common::Debugging::Log
