/*
 * Drives synchronisation runs against the reference server while blob transfers fail, photos
 * change mid-run, or rows vanish between snapshot pages, and checks that no photo is lost. Each
 * test prepares both sides, arms a fault rule or a reply hook, runs once and inspects the local
 * rows, files and upload queue. It then clears the disturbance and demands that the next run
 * converges. Rules and hooks have to be in place before RunToEnd, and each test first proves that
 * its disturbance took place, since the later checks would otherwise pass on an ordinary run.
 */
#include "tests/Lumivast.EntityModel.Synchronization.Hosted/Faults/BlobRunFixture.h"

#include <algorithm>

namespace Lumivast::EntityModel::Synchronization::Hosted::Testing {
namespace {

using ReferenceServer::FaultKind;
using ReferenceServer::FaultRule;

struct BlobFaultCase
{
    const char* Name;
    std::vector<FaultRule> Rules;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlobFaultCase; failures then print the name instead of raw bytes.
void PrintTo(const BlobFaultCase& c, std::ostream* out) { *out << c.Name; }

// Times = 0 does not disable the rule: the test requires at least one hit, and the fault lasts
// until Clear. Designated initializers must follow the declaration order of FaultRule's fields.
FaultRule OnBlobFiles(FaultKind kind, const QString& method, int status = 500)
{
    return FaultRule{.Kind = kind, .Path = BlobFileRequests, .Method = method, .Times = 0, .Status = status};
}

// Each case must make the run report failure, even the last two, where the server answers but with
// wrong bytes or an unexpected 200. A case that a run may tolerate does not belong here.
const BlobFaultCase BlobCases[] = {
    {"ServiceUnavailableOnBlobTransfers", {OnBlobFiles(FaultKind::Status, QString(), 503)}},
    {"TooManyRequestsOnBlobDownloads", {OnBlobFiles(FaultKind::Status, QStringLiteral("GET"), 429)}},
    {"BytesThatDoNotMatchTheChecksum", {OnBlobFiles(FaultKind::WrongBlobBytes, QStringLiteral("GET"))}},
    {"UploadAnswered200", {OnBlobFiles(FaultKind::UploadAnswered200, QStringLiteral("POST"))}},
};

//! The mould scenario plus blobs: a photo taken on this device to upload and a file added on the
//! server to download.
class BlobFaultTest : public BlobRunFixture, public ::testing::WithParamInterface<BlobFaultCase>
{
protected:
    QUuid Photo;
    QUuid ServerFile;
};

TEST_P(BlobFaultTest, TheRunEndsKeepsThePhotoAndTheNextRunConverges)
{
    MakeLocalChanges();
    ChangeServer();
    Photo = TakePhoto();
    ServerFile = AddServerFile();
    // The ids returned by Add are kept because hits are counted per rule.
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
    // LocalFile gives an empty optional for a file that cannot be opened, which never equals
    // PhotoBytes, so a missing file fails here just like a damaged one.
    EXPECT_EQ(LocalFile(Photo), PhotoBytes) << "the photo's file was lost";
    EXPECT_EQ(LocalBlobIds().count(Photo), 1U) << "the photo's row was lost";
    // Absence is accepted because a failed download may leave nothing behind. In the upload-only
    // case the download may well have succeeded, and then the content must be whole.
    if (const auto kept = LocalFile(ServerFile)) {
        EXPECT_EQ(*kept, ServerBytes) << "a file that does not match its checksum was kept";
    }

    Server.Faults().Clear();
    ExpectNextRunConverges();
    EXPECT_EQ(FileOnServer(Photo), PhotoBytes) << "the photo did not reach the server";
    EXPECT_EQ(LocalFile(ServerFile), ServerBytes);
    EXPECT_EQ(LocalFile(Photo), PhotoBytes);
    EXPECT_EQ(LocalBlobIds(), ServerBlobIds());
}

INSTANTIATE_TEST_SUITE_P(Faults, BlobFaultTest, ::testing::ValuesIn(BlobCases),
                         [](const auto& info) { return std::string(info.param.Name); });

//! A moment of a run at which the technician works on photos.
struct PhotoMomentCase
{
    const char* Name;
    // A plain function pointer, so a predicate here cannot carry captured state.
    bool (*At)(const ReferenceServer::RequestRecord&);
};

void PrintTo(const PhotoMomentCase& c, std::ostream* out) { *out << c.Name; }

const PhotoMomentCase PhotoMoments[] = {
    {"WhileAPendingBlobDeletionGoesUp", &BlobRowDeletion},
    {"BetweenTheEntityStepAndTheBlobTransfers", &BlobFileTransfer},
};

class PhotoDuringRunTest : public BlobRunFixture, public ::testing::WithParamInterface<PhotoMomentCase>
{
};

TEST_P(PhotoDuringRunTest, APhotoTakenAndOneDeletedWhileTheRunIsBetweenItsStepsBothReachTheServer)
{
    // Three roles: kept is never touched, removedBefore is deleted ahead of the run, and removed
    // is deleted in the middle of it.
    const QUuid kept = TakePhoto();
    const QUuid removedBefore = TakePhoto();
    const QUuid removed = TakePhoto();
    // This first run puts the photos on the server, so the later deletions have something to
    // remove there.
    const auto uploaded = RunToEnd();
    ASSERT_TRUE(uploaded->Success()) << Failures(uploaded);
    ASSERT_EQ(FileOnServer(removed), PhotoBytes);
    MakeLocalChanges();
    // Without this pending deletion the run would have no blob row DELETE to send, and the first
    // moment would never come.
    Lumivast::Testing::WaitFor(DeletePhoto(removedBefore)); // a blob deletion for the entity step
    AddServerFile(); // a download, so the blob step transfers a file before the uploads

    const QUuid taken = QUuid::createUuid();
    // The action captures taken and removed by reference, so both must outlive the run that
    // triggers it.
    const auto acted = ActWhileTheServerHoldsItsReply(GetParam().At, [&]() -> QCoro::Task<> {
        co_await SavePhoto(taken);
        co_await DeletePhoto(removed);
    });
    const auto run = RunToEnd();
    SetOnReply(nullptr);
    ASSERT_TRUE(acted->load()) << "the run never came to the moment";
    EXPECT_TRUE(run->Success()) << Failures(run);
    // Zero is fine if this run already sent the file, and one if it waits for the next.
    // QueuedUploads returns a multiset, so a duplicate record shows up as 2.
    EXPECT_LE(QueuedUploads().count(taken), 1U) << "the photo is queued twice";
    ExpectNoLocalChangeLost();

    ExpectNextRunConverges();
    EXPECT_EQ(FileOnServer(taken), PhotoBytes) << "the photo's row reached the server, its bytes never did";
    EXPECT_EQ(LocalFile(taken), PhotoBytes);
    EXPECT_EQ(LocalFile(kept), PhotoBytes);
    for (const QUuid& id : {removedBefore, removed}) {
        EXPECT_FALSE(LocalFile(id)) << "a deleted photo came back";
        EXPECT_EQ(ServerBlobIds().count(id), 0U) << "a deletion did not reach the server";
    }
    EXPECT_EQ(LocalBlobIds(), ServerBlobIds());
    EXPECT_TRUE(QueuedUploads().empty()) << "an upload stays queued after its file went up";
}

INSTANTIATE_TEST_SUITE_P(Faults, PhotoDuringRunTest, ::testing::ValuesIn(PhotoMoments),
                         [](const auto& info) { return std::string(info.param.Name); });

//! Ids in the order of the server's snapshot (by their text in lower case).
std::vector<QUuid> InSnapshotOrder(std::vector<QUuid> ids)
{
    // QUuid's own operator< does not compare by text, so sorting without this comparator could put
    // ids on other pages than the server does.
    std::sort(ids.begin(), ids.end(), [](const QUuid& a, const QUuid& b) {
        return a.toString(QUuid::WithoutBraces).toLower() < b.toString(QUuid::WithoutBraces).toLower();
    });
    return ids;
}

// A request without a page parameter counts as the first page too.
bool IsFirstSnapshotPage(const ReferenceServer::RequestRecord& request, const QString& path)
{
    return request.Method == u"GET" && request.RelativePath() == path + QStringLiteral("/snapshot")
        && (!request.Query.contains(QStringLiteral("page=")) || request.Query.contains(QStringLiteral("page=1")));
}

TEST_F(BlobRunFixture, ARowDeletedOnTheServerBetweenTwoSnapshotPagesCostsNoLiveRowNorAPhotoWaitingForItsUpload)
{
    // Six blob rows in snapshot order: the first is deleted on the server once the first page
    // (four rows) has been served, which moves the fifth, the photo, onto the first page and
    // out of the snapshot. The moulds shift the same way.
    std::vector<QUuid> blobs;
    for (int n = 0; n < 6; ++n)
        blobs.push_back(QUuid::createUuid());
    blobs = InSnapshotOrder(blobs);
    const QUuid photo = blobs[4];
    // The photo is left out because its row must reach the server through the run, not be placed
    // there by the test.
    for (const QUuid& id : blobs)
        if (id != photo)
            AddServerFile(id);
    TakePhoto(photo);
    // The photo's row goes up, its file does not.
    Server.Faults().Add(FaultRule{.Kind = FaultKind::Status, .Path = BlobFileRequests, .Method = QStringLiteral("POST"),
                                  .Times = 0, .Status = 503});
    const auto first = RunToEnd();
    ASSERT_FALSE(first->Success());
    // For a missing row operator[] yields an empty string, so this fails for a lost row as well as
    // for an unconfirmed one.
    ASSERT_EQ(LocalBlobRows()[photo], QStringLiteral("ok"));
    ASSERT_FALSE(FileOnServer(photo));

    // Indexes 0 and 4 are used below, so the fixture must provide at least five server moulds.
    const std::vector<QUuid> moulds = InSnapshotOrder(ServerIds);
    std::atomic<int> shifted = 0;
    // The hook acts when the reply is ready but not yet sent, so page one still lists rows 0 to 3.
    // After the deletion page two starts at row 5, and row 4 appears on neither page.
    SetOnReply([&](const ReferenceServer::RequestRecord& request) {
        if (IsFirstSnapshotPage(request, EngineTestDefinitions::MouldPath))
            shifted += Server.DeleteRow(EngineTestDefinitions::MouldPath, moulds[0].toString(QUuid::WithoutBraces)) ? 1 : 0;
        if (IsFirstSnapshotPage(request, EngineTestDefinitions::BlobPath))
            shifted += Server.DeleteRow(EngineTestDefinitions::BlobPath, blobs[0].toString(QUuid::WithoutBraces)) ? 1 : 0;
    });
    // The 503 rule for uploads still stands, so the photo cannot reach the server in this run and
    // must survive locally with its queue entry.
    const auto repaired = RunToEnd();
    SetOnReply(nullptr);
    // One successful deletion per type makes 2; a lower count means one of the two snapshots was
    // never shifted.
    ASSERT_EQ(shifted.load(), 2) << "a snapshot was not read while the server deleted";
    EXPECT_NE(LocalMould(moulds[4]), nullptr) << "the repair deleted a live row the shifted snapshot skipped";
    EXPECT_EQ(LocalBlobIds().count(photo), 1U) << "the repair deleted the photo's row";
    EXPECT_EQ(LocalFile(photo), PhotoBytes) << "the photo's file was deleted before it reached the server";
    EXPECT_EQ(QueuedUploads().count(photo), 1U);

    Server.Faults().Clear();
    ExpectNextRunConverges();
    EXPECT_EQ(FileOnServer(photo), PhotoBytes) << "the photo never reached the server";
    EXPECT_EQ(LocalBlobIds(), ServerBlobIds());
}

} // namespace
} // namespace Lumivast::EntityModel::Synchronization::Hosted::Testing
