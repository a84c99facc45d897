#include "Lumivast.EntityModel.Synchronization/Services/ExceptionLog/StructuredLogFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog {
namespace {

//! Installs the file logger for one test and puts the previous global logger back.
class StructuredLogFileTest : public ::testing::Test
{
protected:
    ~StructuredLogFileTest() override { spdlog::set_default_logger(_previous); }

    QString FilePath(const char* name) const { return QDir(folder.path()).filePath(QLatin1String(name)); }

    static QList<QByteArray> Lines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = file.readAll().split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    QTemporaryDir folder;

private:
    std::shared_ptr<spdlog::logger> _previous = spdlog::default_logger();
};

TEST_F(StructuredLogFileTest, EveryEventIsOneJsonLineWhateverTheMessageHolds)
{
    const QString path = FilePath("Logs/app.jsonl");
    StructuredLogFile::Install(path);

    const QString awkward = QStringLiteral("[Test.cpp#Run@7] {0} \"quoted\" \\ back\nsecond line, Größe 2,5 mm");
    const QByteArray utf8 = awkward.toUtf8();
    spdlog::trace("{}", std::string_view(utf8.constData(), std::size_t(utf8.size())));
    spdlog::error("plain");

    const QList<QByteArray> lines = Lines(path);
    ASSERT_EQ(lines.size(), 2);
    QJsonParseError error;
    const QJsonObject first = QJsonDocument::fromJson(lines[0], &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[0].toStdString();
    EXPECT_EQ(first.value(QStringLiteral("message")).toString(), awkward);
    EXPECT_EQ(first.value(QStringLiteral("level")).toString(), QStringLiteral("trace"));
    EXPECT_TRUE(first.value(QStringLiteral("time")).toString().endsWith(QLatin1Char('Z')));
    EXPECT_FALSE(first.value(QStringLiteral("thread")).toString().isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object().value(QStringLiteral("level")).toString(), QStringLiteral("error"));
}

TEST_F(StructuredLogFileTest, TheFileRotatesBySizeAndKeepsAFewOlderFiles)
{
    const QString path = FilePath("app.jsonl");
    StructuredLogFile::Install(path, 1024, 2);

    for (int i = 0; i < 200; ++i)
        spdlog::info("entry {} of a log that outgrows its file", i);

    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("app.1.jsonl"), QStringLiteral("app.2.jsonl"), QStringLiteral("app.jsonl")}));
    EXPECT_LE(QFile(path).size(), 1024);
    const QList<QByteArray> newest = Lines(path);
    ASSERT_FALSE(newest.isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(newest.back()).object().value(QStringLiteral("message")).toString(),
              QStringLiteral("entry 199 of a log that outgrows its file"));
}

TEST_F(StructuredLogFileTest, AFolderThatCannotBeMadeIsAnErrorAndKeepsThePreviousLogger)
{
    const auto before = spdlog::default_logger();
    QFile blocker(FilePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_ANY_THROW(StructuredLogFile::Install(FilePath("not-a-folder/app.jsonl")));
    EXPECT_EQ(spdlog::default_logger(), before);
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Services::ExceptionLog
