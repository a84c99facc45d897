/*
 * Checks how a log target over a device or over a caller's text writer buffers, flushes and
 * formats its lines, and which null arguments it refuses. The writing tests log entries built by
 * one helper and compare the bytes in an in-memory buffer before and after a close, a flush or a
 * destruction. A formatter that returns the bare message keeps the expected bytes short where the
 * layout is not being tested.
 */
#include "Lumivast.Common/Debugging/Log/StreamWriteLogTarget.h"

#include "Lumivast.Common/Debugging/Log/DebugWriteLogTarget.h"
#include "Lumivast.Common/Debugging/Log/ILogEntryFormatter.h"
#include "Lumivast.Common/Debugging/Log/LogEntry.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <QBuffer>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace Lumivast::Common::Debugging;
using namespace Lumivast::Common::Debugging::Log;
namespace System = Lumivast::Common::System;

namespace {

// The UTF-8 byte order mark, expected ahead of the first line when the target starts on an empty
// device.
const QByteArray bom("\xEF\xBB\xBF");

// Builds an entry with a fixed call site, which the default layout shows as [Info] [Job#Run@3]
// before the message; of the path src/Job only the last part appears.
LogEntry Entry(const QString& message)
{
    LogEntry entry(message, Severity::Info);
    entry.Caller = QStringLiteral("Run");
    entry.LineNumber = 3;
    entry.Path = QStringLiteral("src/Job");
    return entry;
}

class MessageOnlyFormatter : public ILogEntryFormatter
{
public:
    QString Format(const LogEntry& entry) const override { return entry.Message; }
};

TEST(StreamWriteLogTarget, OverADeviceWritesNothingUntilTheDeviceIsClosed)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    StreamWriteLogTarget target(&buffer);
    target.Log(Entry(QStringLiteral("Grüße")));
    target.Log(Entry(QStringLiteral("two")));
    EXPECT_TRUE(buffer.data().isEmpty());

    // QIODevice announces a close before it takes effect, which leaves time for the buffered lines
    // to be written.
    buffer.close();
    EXPECT_EQ(buffer.data(), bom + QStringLiteral("[Info] [Job#Run@3] Grüße\n[Info] [Job#Run@3] two\n")
                                       .toUtf8());
}

TEST(StreamWriteLogTarget, AppendedDeviceGetsNoByteOrderMarkAndDestructionFlushesIt)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Moves the device to position 8, so the target starts behind existing content and must not
    // put a mark in the middle of it.
    buffer.write("earlier\n");
    {
        StreamWriteLogTarget target(&buffer, std::make_shared<MessageOnlyFormatter>());
        target.Log(Entry(QStringLiteral("later")));
        EXPECT_EQ(buffer.data(), QByteArray("earlier\n"));
    }
    EXPECT_EQ(buffer.data(), QByteArray("earlier\nlater\n"));
    // The target borrows the device: its end flushes the text but leaves the device open for its
    // owner.
    EXPECT_TRUE(buffer.isOpen());
}

TEST(StreamWriteLogTarget, OverACallersWriterLeavesFlushingAndClosingToTheCaller)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream writer(&buffer);
    {
        StreamWriteLogTarget target(&writer, std::make_shared<MessageOnlyFormatter>());
        target.Log(Entry(QStringLiteral("one")));
        EXPECT_TRUE(buffer.data().isEmpty());
        writer.flush();
        EXPECT_EQ(buffer.data(), QByteArray("one\n"));
        target.Log(Entry(QStringLiteral("two")));
    }
    // Destroying the target did not flush the writer, so "two" is still waiting in the writer's
    // buffer.
    EXPECT_EQ(buffer.data(), QByteArray("one\n"));
    // The writer must stay usable after the target is gone, and its own text has to follow the
    // line still buffered.
    writer << "three\n";
    writer.flush();
    EXPECT_EQ(buffer.data(), QByteArray("one\ntwo\nthree\n"));
}

TEST(StreamWriteLogTarget, ADeviceDestroyedFirstIsNeitherWrittenNorFlushed)
{
    // The bytes behind the device outlive it, so what reached them can be read afterwards.
    QByteArray written;
    auto buffer = std::make_unique<QBuffer>(&written);
    buffer->open(QIODevice::WriteOnly);
    auto target = std::make_unique<StreamWriteLogTarget>(buffer.get(), std::make_shared<MessageOnlyFormatter>());
    target->Log(Entry(QStringLiteral("pending")));
    EXPECT_TRUE(written.isEmpty()); // still in the target's writer
    // Destroys the device while "pending" is unwritten, so the target must notice that its device
    // has gone.
    buffer.reset();
    target->Log(Entry(QStringLiteral("after")));
    target.reset(); // must not touch the destroyed device (the sanitizer build checks this)
    // Neither the line buffered before the device went nor the one logged after it was written.
    EXPECT_TRUE(written.isEmpty()) << written.toStdString();

    // The same sequence with the device alive writes both lines when the target ends.
    QBuffer alive(&written);
    alive.open(QIODevice::WriteOnly);
    {
        StreamWriteLogTarget other(&alive, std::make_shared<MessageOnlyFormatter>());
        other.Log(Entry(QStringLiteral("pending")));
        other.Log(Entry(QStringLiteral("after")));
    }
    EXPECT_EQ(written, QByteArray("\xEF\xBB\xBFpending\nafter\n"));
}

TEST(StreamWriteLogTarget, NullArgumentsAreRefusedByName)
{
    // Runs the action and returns the parameter name from the null-argument exception, or a marker
    // text if nothing was thrown, so a missing check shows up as a readable mismatch.
    const auto paramOf = [](auto&& action) {
        try {
            action();
        } catch (const System::ArgumentNullException& e) {
            return e.ParamName();
        }
        return QStringLiteral("<no exception>");
    };
    QBuffer buffer;
    QTextStream writer(&buffer);
    // The cast chooses between the device and writer constructors; a bare nullptr would fit both.
    EXPECT_EQ(paramOf([] { StreamWriteLogTarget t(static_cast<QIODevice*>(nullptr)); }),
              QStringLiteral("stream"));
    EXPECT_EQ(paramOf([] { StreamWriteLogTarget t(static_cast<QTextStream*>(nullptr)); }),
              QStringLiteral("writer"));
    EXPECT_EQ(paramOf([&] { StreamWriteLogTarget t(&buffer, nullptr); }),
              QStringLiteral("formatter"));
    EXPECT_EQ(paramOf([&] { StreamWriteLogTarget t(&writer, nullptr); }),
              QStringLiteral("formatter"));
    EXPECT_EQ(paramOf([] { DebugWriteLogTarget t(nullptr); }), QStringLiteral("formatter"));
}

} // namespace
