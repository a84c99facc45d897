/*
 * Checks that the photo service for checklist results keeps a photo's three parts, its file, its
 * blob row and the link to a result, in step when photos are added, removed and read. Photos get
 * there in two ways: Add goes through the service and leaves rows waiting for upload, while
 * UploadedPhoto writes the parts directly in their uploaded state. Failures are provoked by
 * refusing one kind of statement on a table or by having nobody signed in, and files and rows are
 * then compared with the state before. One test holds the checksum step open to place another
 * write in the middle of a save.
 */
#include "tests/Ostrel_ServiceApp.Core/Shared/Services/PhotoStoreFixture.h"

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/UserRepositories.h"

#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Threading/TaskCompletionSource.h"
#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "tests/support/LogCapture.h"

#include <QImageReader>

namespace Ostrel_ServiceApp::Core::Tests {
namespace {

using Lumivast::Common::System::DateTime;
using Lumivast::Testing::Holds;
using Lumivast::Testing::WaitFor;
using Lumivast::Testing::WaitForFailure;

//! The real checksum, computed only once the test lets it go on: it holds a photo save in its
//! file work for as long as the test needs. (No real part can be held there.)
class HeldHashFunction final : public Lumivast::BlobStorage::Hashing::IBlobHashFunction
{
public:
    // Signals Entered, waits for Release and only then computes the checksum. The path is taken by
    // value, so it lives in the coroutine's own frame and stays valid through the wait.
    QCoro::Task<QString> ComputeHash(QString filePath) override
    {
        // The Try form lets a further call on the same object pass, although the source is already
        // completed by then.
        Entered.TrySetResult();
        QCoro::Task<> released = Release.Task();
        co_await std::move(released);
        QCoro::Task<QString> hashed = _real.ComputeHash(std::move(filePath));
        co_return co_await std::move(hashed);
    }

    Lumivast::Common::Threading::TaskCompletionSource<> Entered;
    // As long as this isn't completed, the save stays suspended. Once it is, later calls run
    // straight through.
    Lumivast::Common::Threading::TaskCompletionSource<> Release;

private:
    Lumivast::EntityModel::Synchronization::Services::BlobServices::Crc32BlobHashFunction _real;
};

class ChecklistImageServiceTest : public PhotoStoreTest
{
protected:
    //! Adds the picked bytes to the result; the new photo's blob row.
    std::shared_ptr<BlobRecord> Add(const QByteArray& bytes, const QUuid& resultId, const QString& name = QStringLiteral("photo"))
    {
        // The service doesn't hand back the new photo's id, so the row is found by comparing: it
        // is the one whose id was not there before. When the addition stored nothing the result is
        // null, which the callers have to check.
        const auto before = AllRows<BlobRecord>();
        WaitFor(Photos->AddImageToChecklistResult(Picked(name, bytes), resultId));
        for (const auto& row : AllRows<BlobRecord>())
            if (std::none_of(before.begin(), before.end(), [&](const auto& old) { return old->Id == row->Id; }))
                return row;
        return nullptr;
    }
    //! A photo as a run leaves it once uploaded: file, rows in "ok".
    std::shared_ptr<BlobRecord> UploadedPhoto(const QUuid& resultId, const QByteArray& bytes = Picture("jpeg"))
    {
        // Bypasses the service, because a photo added through it starts in "insert". No status is
        // set here; the removal tests rely on both rows reading "ok".
        auto blob = std::make_shared<BlobRecord>();
        // Checksum and size come from the same bytes that go into the file, so the row matches its
        // file.
        blob->Checksum = Crc(bytes);
        blob->Mimetype = QStringLiteral("image/jpeg");
        blob->Size = bytes.size();
        Database.Seed(blob);
        // The blob's id ties the parts together: it names the file and is what the link refers to.
        WriteFile(Name(blob->Id), bytes);
        auto link = std::make_shared<Link>();
        link->BlobId = blob->Id;
        link->ChecklistResultId = resultId;
        Database.Seed(link);
        return blob;
    }
};

TEST_F(ChecklistImageServiceTest, AddingAPhotoStoresOneJpegFileOneBlobRowAndOneLink)
{
    struct Case
    {
        const char* name;
        QByteArray picked;
        bool keptAsItIs;
    };
    const Case cases[] = {
        {"a JPEG is stored as it is", Picture("jpeg"), true},
        {"a PNG is re-encoded", Picture("png", Qt::darkRed), false},
        {"transparency becomes white", Picture("png", Qt::darkBlue, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files and rows of earlier cases stay in place. A new result id separates the cases, the
        // file count is checked as growth by one, and the links are filtered by this id.
        const QUuid resultId = QUuid::createUuid();
        const QStringList filesBefore = FolderFiles();
        const DateTime before = DateTime::UtcNow();
        const auto blob = Add(c.picked, resultId);
        ASSERT_TRUE(blob);

        EXPECT_EQ(FolderFiles().size(), filesBefore.size() + 1);
        const QByteArray stored = FileOf(blob->Id);
        // Only the JPEG has to keep its exact bytes. The re-encoded pictures are judged by format,
        // size and, in one case, colour.
        if (c.keptAsItIs) {
            EXPECT_EQ(stored, c.picked);
        }
        QBuffer buffer;
        buffer.setData(stored);
        buffer.open(QIODevice::ReadOnly);
        // The format is read from the content of the stored bytes, so a PNG stored unchanged would
        // be noticed here.
        EXPECT_EQ(QImageReader::imageFormat(&buffer), "jpeg");
        const QImage image = QImage::fromData(stored);
        // The same size is expected in each case: re-encoding must not scale the picture.
        EXPECT_EQ(image.size(), QSize(64, 48));
        // The case is recognised by the start of its name, so a renamed case would lose this check
        // without any failure.
        if (QString(c.name).startsWith(QStringLiteral("transparency"))) {
            // JPEG has no transparency, so these pixels must be given a colour. A grey value above
            // 240 of 255 is close to white and leaves room for compression loss.
            EXPECT_GT(qGray(image.pixel(4, 4)), 240) << "the transparent half";
        }

        EXPECT_EQ(blob->SyncStatus, QStringLiteral("insert"));
        EXPECT_EQ(blob->Mimetype, QStringLiteral("image/jpeg"));
        // Taken over the stored bytes and not the picked ones; for the two PNG cases these differ.
        EXPECT_EQ(blob->Checksum, Crc(stored));
        EXPECT_EQ(blob->Size, stored.size());
        EXPECT_EQ(blob->Version, 0);
        EXPECT_GE(blob->CreatedAt.Ticks(), before.Ticks());
        EXPECT_GE(blob->UpdatedAt.Ticks(), blob->CreatedAt.Ticks());

        const auto photos = WaitFor(Photos->GetFileStreamsForChecklistResultId(resultId));
        ASSERT_EQ(photos.size(), 1u);
        EXPECT_EQ(photos[0].first->Id, blob->Id);
        EXPECT_EQ(photos[0].second->readAll(), stored);
        std::vector<std::shared_ptr<Link>> links;
        for (const auto& link : AllRows<Link>())
            if (link->ChecklistResultId == resultId)
                links.push_back(link);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0]->BlobId, blob->Id);
        EXPECT_FALSE(links[0]->Id.isNull());
        EXPECT_NE(links[0]->Id, blob->Id);
        EXPECT_EQ(links[0]->SyncStatus, QStringLiteral("insert"));
        EXPECT_EQ(links[0]->Version, 0);
        // The blob row gets its dates when the photo is added, while the link keeps the default
        // value in both fields. This pins the difference down.
        EXPECT_EQ(links[0]->CreatedAt.Ticks(), DateTime().Ticks());
        EXPECT_EQ(links[0]->UpdatedAt.Ticks(), DateTime().Ticks());
    }
    EXPECT_TRUE(Crashes->Exceptions().isEmpty());
}

TEST_F(ChecklistImageServiceTest, TheSameFileAddedTwiceGivesTwoPhotos)
{
    const QUuid resultId = QUuid::createUuid();
    const QString path = Picked(QStringLiteral("twice.jpg"), Picture("jpeg"));
    WaitFor(Photos->AddImageToChecklistResult(path, resultId));
    WaitFor(Photos->AddImageToChecklistResult(path, resultId));
    const auto photos = WaitFor(Photos->GetFileStreamsForChecklistResultId(resultId));
    ASSERT_EQ(photos.size(), 2u);
    // Both photos have the same content and therefore the same checksum, yet each has an id and a
    // file of its own: photos aren't merged by content.
    EXPECT_NE(photos[0].first->Id, photos[1].first->Id);
    EXPECT_EQ(FolderFiles().size(), 2);
}

TEST_F(ChecklistImageServiceTest, AFileThatCannotBeReadOrIsNoPictureAddsNothingAndRaisesNothing)
{
    const Lumivast::Testing::LogCapture log;
    // Only the path without the suffix is written, so the longer one names no file.
    const QString missing = Picked(QStringLiteral("gone.jpg"), "x") + QStringLiteral(".missing");
    // A picture's file name with plain text inside, which shows that the content decides and not
    // the extension.
    const QString text = Picked(QStringLiteral("notes.jpg"), "these are notes, not a picture");
    WaitFor(Photos->AddImageToChecklistResult(missing, QUuid::createUuid()));
    // Checked between the two calls, so the one report belongs to the missing file. The text file
    // is looked for in the log instead.
    EXPECT_EQ(Crashes->Exceptions().size(), 1) << "the unreadable file is reported by the folder service";
    WaitFor(Photos->AddImageToChecklistResult(text, QUuid::createUuid()));
    EXPECT_TRUE(log.Contains(QStringLiteral("is no image; no photo was added.")));

    EXPECT_TRUE(FolderFiles().isEmpty());
    EXPECT_TRUE(AllRows<BlobRecord>().empty());
    EXPECT_TRUE(AllRows<Link>().empty());
}

TEST_F(ChecklistImageServiceTest, AFailedAdditionLeavesNeitherRowsNorFile)
{
    struct Case
    {
        const char* name;
        // Called right before the addition, and nothing here undoes it. The refusal of the first
        // case is still in force in the second, which has to fail with its own exception all the
        // same.
        std::function<void()> breakIt;
        // The two failures are recognised differently: the refused row by the text of the
        // exception, the missing user by its type.
        std::function<bool(const std::exception_ptr&)> expected;
    };
    const Case cases[] = {
        {"the link row is refused", [this] { Refuse(QStringLiteral("INSERT"), QStringLiteral("ChecklistResultBlob")); },
         [](const std::exception_ptr& failure) { return Lumivast::Common::System::ExceptionFullText(failure).contains(QStringLiteral("refused")); }},
        {"nobody is signed in", [this] { Database.Users->Current.reset(); },
         [](const std::exception_ptr& failure) {
             return Holds<Lumivast::EntityModel::Synchronization::Exceptions::NoSignedInUserException>(failure);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        const auto failure = WaitForFailure(Photos->AddImageToChecklistResult(Picked(QStringLiteral("p.jpg"), Picture("jpeg")),
                                                                             QUuid::createUuid()));
        ASSERT_TRUE(failure);
        EXPECT_TRUE(c.expected(failure)) << Lumivast::Common::System::ExceptionFullText(failure).toStdString();
        EXPECT_TRUE(FolderFiles().isEmpty()) << FolderFiles().join(u',').toStdString();
        EXPECT_TRUE(AllRows<BlobRecord>().empty()) << "the blob row is rolled back with the link";
        EXPECT_TRUE(AllRows<Link>().empty());
        // The failure goes to the caller alone; cleaning up after it must not produce a crash
        // report.
        EXPECT_TRUE(Crashes->Exceptions().isEmpty()) << Crashes->Exceptions().join(u'\n').toStdString();
    }
}

// The screens save values through the same connection as the photo service: a value saved while
// a photo is still being written is the screen's own write and stays, even when the photo fails.
TEST_F(ChecklistImageServiceTest, AValueSavedWhileAPhotoIsWrittenStaysWhenThePhotoFails)
{
    using Shared::Services::Sync::Models::ChecklistResult;
    const auto hash = std::make_shared<HeldHashFunction>();
    // A separate service with the held checksum in place; its other parts are the fixture's, so it
    // works on the same folder and the same connection.
    Shared::Services::ChecklistImageService photos(Database.Users, Blobs, Blobs, Paths, Paths, hash, Crashes);
    // Lets the photo fail only at its link row, which is after the checksum and so after the value
    // has been saved.
    Refuse(QStringLiteral("INSERT"), QStringLiteral("ChecklistResultBlob"));

    // A QCoro task starts at once, so the save runs on by itself to the held checksum while the
    // test continues.
    QCoro::Task<> adding = photos.AddImageToChecklistResult(Picked(QStringLiteral("p.jpg"), Picture("jpeg")),
                                                            QUuid::createUuid());
    // From here on the save is known to be in the middle of its file work. Without this wait the
    // value could be stored before the save had got that far.
    WaitFor(hash->Entered.Task());
    auto value = std::make_shared<ChecklistResult>();
    value->Id = QUuid::createUuid();
    value->Text = QStringLiteral("worn at the parting line");
    const auto results = Shared::Services::UserRepositories::In<ChecklistResult>(*Database.Users->Current->UserConnection);
    // If the save kept a transaction open on this connection during its file work, this insert
    // would become part of it and vanish with the rollback.
    ASSERT_TRUE(WaitFor(results->Insert(value)));
    // Released only after the value is stored; in the other order the photo could fail first and
    // the two writes would never overlap.
    hash->Release.SetResult();

    const auto failure = WaitForFailure(std::move(adding));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(Lumivast::Common::System::ExceptionFullText(failure).contains(QStringLiteral("refused")));
    const auto stored = Database.Stored<ChecklistResult>(value->Id);
    ASSERT_TRUE(stored) << "the value saved meanwhile was rolled back with the photo";
    EXPECT_EQ(stored->Text, value->Text);
    EXPECT_TRUE(AllRows<BlobRecord>().empty());
    EXPECT_TRUE(FolderFiles().isEmpty());
}

TEST_F(ChecklistImageServiceTest, RemovingAPhotoDropsNewRowsAtOnceMarksUploadedOnesAndDeletesTheFile)
{
    const QUuid resultId = QUuid::createUuid();
    // One photo has rows in "insert" and the other in "ok". The status decides what a removal
    // does: new rows are deleted, uploaded ones are marked.
    const auto added = Add(Picture("jpeg"), resultId);
    const auto uploaded = UploadedPhoto(resultId, Picture("jpeg", Qt::yellow));
    ASSERT_TRUE(added);
    ASSERT_EQ(FolderFiles().size(), 2);

    WaitFor(Photos->RemoveImageFromChecklistResult(added));
    EXPECT_FALSE(Database.Stored<BlobRecord>(added->Id)) << "a row never uploaded leaves no trace";
    for (const auto& link : AllRows<Link>())
        EXPECT_NE(link->BlobId, added->Id);

    WaitFor(Photos->RemoveImageFromChecklistResult(uploaded));
    EXPECT_EQ(Database.Stored<BlobRecord>(uploaded->Id)->SyncStatus, QStringLiteral("delete"));
    const auto links = AllRows<Link>();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->SyncStatus, QStringLiteral("delete"));

    EXPECT_TRUE(FolderFiles().isEmpty());
    // The marked link is still in the table at this point, but it no longer counts as a photo of
    // the result.
    EXPECT_TRUE(WaitFor(Photos->GetFileStreamsForChecklistResultId(resultId)).empty());
    EXPECT_TRUE(Crashes->Messages().isEmpty()) << Crashes->Messages().join(u'\n').toStdString();
    EXPECT_TRUE(Crashes->Exceptions().isEmpty()) << Crashes->Exceptions().join(u'\n').toStdString();
}

TEST_F(ChecklistImageServiceTest, AFailedRowStepOfARemovalKeepsThePhoto)
{
    const QUuid resultId = QUuid::createUuid();
    const QByteArray bytes = Picture("jpeg");
    const auto photo = UploadedPhoto(resultId, bytes);
    // Marking the uploaded blob row for deletion is an update; it fails after the link was marked.
    Refuse(QStringLiteral("UPDATE"), QStringLiteral("Blob"));

    const auto failure = WaitForFailure(Photos->RemoveImageFromChecklistResult(photo));
    ASSERT_TRUE(failure);
    // A deleted file can't be rolled back like a row, so it may only go once the row step has
    // succeeded. Here that step fails, and the bytes have to be intact.
    EXPECT_EQ(FileOf(photo->Id), bytes);
    EXPECT_EQ(AllRows<Link>().front()->SyncStatus, QStringLiteral("ok")) << "the link's mark is rolled back";
    EXPECT_EQ(Database.Stored<BlobRecord>(photo->Id)->SyncStatus, QStringLiteral("ok"));
    EXPECT_EQ(WaitFor(Photos->GetFileStreamsForChecklistResultId(resultId)).size(), 1u);
}

TEST_F(ChecklistImageServiceTest, RemovingABlobWithoutLinkIsReportedAndChangesNothing)
{
    // The blob has its row and its file, but no link refers to it.
    auto blob = std::make_shared<BlobRecord>();
    blob->Checksum = Crc("lonely");
    Database.Seed(blob);
    WriteFile(Name(blob->Id), "lonely");

    // The missing link is reported as a message and not raised, so the call ends normally.
    WaitFor(Photos->RemoveImageFromChecklistResult(blob));
    ASSERT_EQ(Crashes->Messages(), QStringList{QStringLiteral("Can't find ChecklistResultBlob for BlobID %1!").arg(Name(blob->Id))});
    EXPECT_EQ(Crashes->Levels().front(), Lumivast::Common::Debugging::Severity::Error);
    EXPECT_EQ(Database.Stored<BlobRecord>(blob->Id)->SyncStatus, QStringLiteral("ok"));
    EXPECT_EQ(FileOf(blob->Id), QByteArray("lonely"));
}

TEST_F(ChecklistImageServiceTest, PhotosWhoseRowOrFileIsMissingAreLeftOut)
{
    const QUuid resultId = QUuid::createUuid();
    const auto complete = UploadedPhoto(resultId, Picture("jpeg", Qt::green));
    const auto withoutFile = UploadedPhoto(resultId);
    // Takes away only the file; the blob row and the link stay.
    QFile::remove(QDir(Folder).filePath(Name(withoutFile->Id)));
    auto linkWithoutRow = std::make_shared<Link>();
    // The opposite gap: the link refers to an id for which no blob row exists.
    linkWithoutRow->BlobId = QUuid::createUuid();
    linkWithoutRow->ChecklistResultId = resultId;
    Database.Seed(linkWithoutRow);
    // A complete photo of another result, which must not turn up in the list.
    UploadedPhoto(QUuid::createUuid());

    const auto photos = WaitFor(Photos->GetFileStreamsForChecklistResultId(resultId));
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].first->Id, complete->Id);
    EXPECT_EQ(photos[0].second->readAll(), FileOf(complete->Id));

    const auto single = WaitFor(Photos->GetFileStreamForBlobId(complete->Id));
    ASSERT_TRUE(single.first && single.second);
    EXPECT_EQ(single.first->Id, complete->Id);
    // A missing file, a missing row and the null id all give the same answer, a pair with both
    // halves empty. A row is not returned without its stream.
    for (const QUuid& id : {withoutFile->Id, linkWithoutRow->BlobId, QUuid()}) {
        const auto none = WaitFor(Photos->GetFileStreamForBlobId(id));
        EXPECT_FALSE(none.first);
        EXPECT_FALSE(none.second);
    }
}

} // namespace
} // namespace Ostrel_ServiceApp::Core::Tests
