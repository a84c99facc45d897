#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/FaultRunFixture.h"

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobService.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobTransferSupport.h"

#include <QDir>
#include <QFile>

#include <set>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using ReferenceServer::FaultKind;
using ReferenceServer::FaultRule;
using Services::BlobServices::Testing::Crc;

const QString BlobFiles = QStringLiteral("api/blobs/raw/*");

struct BlobFaultCase
{
    const char* Name;
    std::vector<FaultRule> Rules;
};

void PrintTo(const BlobFaultCase& c, std::ostream* out) { *out << c.Name; }

FaultRule OnBlobFiles(FaultKind kind, const QString& method, int status = 500)
{
    return FaultRule{.Kind = kind, .Path = BlobFiles, .Method = method, .Times = 0, .Status = status};
}

const BlobFaultCase BlobCases[] = {
    {"ServiceUnavailableOnBlobTransfers", {OnBlobFiles(FaultKind::Status, QString(), 503)}},
    {"TooManyRequestsOnBlobDownloads", {OnBlobFiles(FaultKind::Status, QStringLiteral("GET"), 429)}},
    {"BytesThatDoNotMatchTheChecksum", {OnBlobFiles(FaultKind::WrongBlobBytes, QStringLiteral("GET"))}},
    {"UploadAnswered200", {OnBlobFiles(FaultKind::UploadAnswered200, QStringLiteral("POST"))}},
};

//! The mould scenario plus blobs: a photo taken on this device to upload and a file added on the
//! server to download.
class BlobFaultTest : public FaultRunFixture, public ::testing::WithParamInterface<BlobFaultCase>
{
protected:
    static inline const QByteArray PhotoBytes = QByteArrayLiteral("a photo taken on the device");
    static inline const QByteArray ServerBytes = QByteArrayLiteral("a file added on the server");

    [[nodiscard]] QString BlobFile(const QUuid& id) const
    {
        return QDir(Root.path()).filePath(QStringLiteral("blobs/") + id.toString(QUuid::WithoutBraces));
    }

    void TakePhoto()
    {
        Photo = QUuid::createUuid();
        QFile file(BlobFile(Photo));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PhotoBytes);
        file.close();
        Lumivast::Testing::WaitFor(
            Engine->BlobService()->Save(Photo, Crc(PhotoBytes), QStringLiteral("image/jpeg"), PhotoBytes.size()));
    }

    void AddServerFile()
    {
        ServerFile = QUuid::createUuid();
        const QString id = ServerFile.toString(QUuid::WithoutBraces);
        Server.PutRow(EngineTestDefinitions::BlobPath, QJsonObject{{"Id", id},
                                                                   {"mimetype", "image/png"},
                                                                   {"checkSum", Crc(ServerBytes)},
                                                                   {"size", ServerBytes.size()}});
        Server.PutBlob(id, ServerBytes);
    }

    [[nodiscard]] std::optional<QByteArray> LocalFile(const QUuid& id) const
    {
        QFile file(BlobFile(id));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    [[nodiscard]] std::set<QUuid> LocalBlobRows()
    {
        std::set<QUuid> ids;
        for (const auto& row : Lumivast::Testing::WaitFor(UserConnection()->Connection()->QueryAsync<Models::Database::Blob::Blob>(
                 QStringLiteral("select * from \"Blob\""))))
            ids.insert(row->Id);
        return ids;
    }

    QUuid Photo;
    QUuid ServerFile;
};

TEST_P(BlobFaultTest, TheRunEndsKeepsThePhotoAndTheNextRunConverges)
{
    MakeLocalChanges();
    ChangeServer();
    TakePhoto();
    AddServerFile();
    std::vector<int> rules;
    for (const FaultRule& rule : GetParam().Rules)
        rules.push_back(Server.Faults().Add(rule));

    const auto faulted = RunToEnd();
    ASSERT_NE(faulted, nullptr);
    for (const int rule : rules)
        EXPECT_GE(Server.Faults().Hits(rule), 1) << "the fault never hit";
    EXPECT_FALSE(faulted->Success());
    ExpectReadableFailures(faulted);
    ExpectNoLocalChangeLost();
    EXPECT_EQ(LocalFile(Photo), PhotoBytes) << "the photo's file was lost";
    EXPECT_EQ(LocalBlobRows().count(Photo), 1U) << "the photo's row was lost";
    if (const auto kept = LocalFile(ServerFile)) {
        EXPECT_EQ(*kept, ServerBytes) << "a file that does not match its checksum was kept";
    }

    Server.Faults().Clear();
    ExpectNextRunConverges();
    EXPECT_EQ(Server.Blob(Photo.toString(QUuid::WithoutBraces)), PhotoBytes) << "the photo did not reach the server";
    EXPECT_EQ(LocalFile(ServerFile), ServerBytes);
    EXPECT_EQ(LocalFile(Photo), PhotoBytes);
    std::set<QUuid> serverRows;
    for (const QJsonObject& row : Server.Rows(EngineTestDefinitions::BlobPath))
        serverRows.insert(QUuid(row.value(QStringLiteral("Id")).toString()));
    EXPECT_EQ(LocalBlobRows(), serverRows);
}

INSTANTIATE_TEST_SUITE_P(Faults, BlobFaultTest, ::testing::ValuesIn(BlobCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
