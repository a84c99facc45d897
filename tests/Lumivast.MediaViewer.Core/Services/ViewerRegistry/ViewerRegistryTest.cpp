/*
 * Checks how a registry picks a viewer for a blob, and how thumbnails and attachments build on
 * that choice. Small fakes play the blob, viewer, attachment and item; the viewer fake records
 * what it was asked to draw, and the tests read those lists to see who was chosen. The fixture
 * registers its viewers in a fixed order, which matters because the first match wins, and it
 * leaves the fallback unset until a test installs it.
 */
#include "Lumivast.MediaViewer.Core/Services/ViewerRegistry/ViewerRegistry.h"

#include "Lumivast.MediaViewer.Core/Extensions/IViewerExtensions.h"
#include "Lumivast.MediaViewer.Core/Extensions/IViewerRegistryExtensions.h"
#include "Lumivast.MediaViewer.Core/Services/ThumbnailProvider/ThumbnailProvider.h"
#include "Lumivast.MediaViewer.Core/Utils/Mimetype.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Lumivast::MediaViewer::Core;
using Lumivast::BlobStorage::Models::IBlob;
using Lumivast::Testing::WaitFor;
using Services::Viewer::IViewer;
using Services::ViewerRegistry::ViewerRegistry;
using Utils::Mimetype;

// Keeps only an id and a media type; the checksum is always empty and its setter drops the value.
class Blob : public IBlob<QUuid>
{
public:
    explicit Blob(QString mimetype) : _mimetype(std::move(mimetype)) {}
    QUuid GetId() const override { return _id; }
    void SetId(QUuid id) override { _id = id; }
    QString GetChecksum() const override { return {}; }
    void SetChecksum(QString) override {}
    QString GetMimetype() const override { return _mimetype; }
    void SetMimetype(QString mimetype) override { _mimetype = std::move(mimetype); }

private:
    QUuid _id = QUuid::createUuid();
    QString _mimetype;
};

// Accepts media types matching a pattern; remembers what it was asked to show.
class Viewer : public IViewer
{
public:
    // The pattern is parsed here, so a malformed one throws while the viewer is being built.
    Viewer(const char* accepts, bool shows, bool thumbnails)
        : _accepts(Mimetype::Parse(QString::fromUtf8(accepts)))
        , _shows(shows)
        , _thumbnails(thumbnails)
    {
    }

    bool CanShowMimeType(const QString& mime) const override
    {
        std::optional<Mimetype> type;
        return Mimetype::TryParse(mime, type) && _accepts.Matches(*type);
    }
    bool CanShowBlob() const override { return _shows; }
    // Inside this class Blob means the type inherited from IViewer, which can be null, and not the
    // Blob class above.
    QCoro::Task<void> ShowBlob(Blob blob, QString name) override
    {
        shown.emplace_back(std::move(blob), std::move(name));
        // Nothing is awaited here; this statement is what makes the function a coroutine.
        co_return;
    }
    bool CanGenerateThumbnail() const override { return _thumbnails; }
    QCoro::Task<std::optional<Thumbnail>> GenerateThumbnail(Blob blob, Models::Size size) override
    {
        thumbnailsFor.push_back(blob);
        // Gives the requested size back, so a test can see that it was passed through unchanged.
        co_return Thumbnail{QByteArray("png"), size};
    }

    std::vector<std::pair<Blob, QString>> shown;
    std::vector<Blob> thumbnailsFor;

private:
    Mimetype _accepts;
    bool _shows;
    bool _thumbnails;
};

class Attachment : public Models::IItemAttachment
{
public:
    explicit Attachment(std::shared_ptr<IBlob<QUuid>> blob, QString name = QStringLiteral("photo"))
        : _blob(std::move(blob))
        , _name(std::move(name))
    {
    }
    QUuid GetId() const override { return {}; }
    void SetId(QUuid) override {}
    QUuid GetItemId() const override { return {}; }
    void SetItemId(QUuid) override {}
    // Derived from the blob held, and null when there is none, so SetBlobId has no effect.
    QUuid GetBlobId() const override { return _blob ? _blob->GetId() : QUuid(); }
    void SetBlobId(QUuid) override {}
    std::shared_ptr<IBlob<QUuid>> GetBlob() const override { return _blob; }
    void SetBlob(std::shared_ptr<IBlob<QUuid>> blob) override { _blob = std::move(blob); }
    QString GetName() const override { return _name; }
    void SetName(QString name) override { _name = std::move(name); }

private:
    std::shared_ptr<IBlob<QUuid>> _blob;
    QString _name;
};

// Only the attachment list holds state; the other getters return empty values and their setters
// ignore the input.
class Item : public Models::IItem
{
public:
    QUuid GetId() const override { return {}; }
    void SetId(QUuid) override {}
    std::optional<QUuid> GetThumbnailId() const override { return {}; }
    void SetThumbnailId(std::optional<QUuid>) override {}
    QString GetName() const override { return {}; }
    void SetName(QString) override {}
    bool GetFavorite() const override { return false; }
    void SetFavorite(bool) override {}
    Lumivast::Common::System::DateTimeOffset GetCreationDate() const override { return {}; }
    void SetCreationDate(Lumivast::Common::System::DateTimeOffset) override {}
    std::optional<AttachmentList> GetAttachments() const override { return attachments; }
    void SetAttachments(std::optional<AttachmentList> list) override { attachments = std::move(list); }

    // No list, an empty list and a filled list are three different states, and the thumbnail test
    // goes through them in that order.
    std::optional<AttachmentList> attachments;
};

class ViewerRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both image viewers accept image/png and the one without thumbnails comes first, so a
        // lookup for showing and a lookup for thumbnails give different answers for the same blob.
        registry->Register(pdf);
        registry->Register(imagesNoThumbnails);
        registry->Register(images);
        // A null viewer must neither fail here nor disturb the later lookups.
        registry->Register(nullptr);
    }

    std::shared_ptr<ViewerRegistry> registry = std::make_shared<ViewerRegistry>();
    std::shared_ptr<Viewer> pdf = std::make_shared<Viewer>("application/pdf", true, false);
    std::shared_ptr<Viewer> imagesNoThumbnails = std::make_shared<Viewer>("image/*", true, false);
    std::shared_ptr<Viewer> images = std::make_shared<Viewer>("image/*", true, true);
    // Accepts any media type, so it is kept out of the registration above; registered there, it
    // would also match video and hide the case where nothing fits.
    std::shared_ptr<Viewer> fallback = std::make_shared<Viewer>("*/*", true, true);
    std::shared_ptr<Blob> png = std::make_shared<Blob>(QStringLiteral("image/png"));
    std::shared_ptr<Blob> document = std::make_shared<Blob>(QStringLiteral("application/pdf"));
    std::shared_ptr<Blob> video = std::make_shared<Blob>(QStringLiteral("video/mp4"));
};

TEST_F(ViewerRegistryTest, TheFirstAcceptingViewerElseTheFallback)
{
    EXPECT_EQ(registry->GetViewerForBlob(document), pdf);
    EXPECT_EQ(registry->GetViewerForBlob(png), imagesNoThumbnails);
    // The search passes over the first image viewer, which accepts the blob but cannot draw
    // thumbnails.
    EXPECT_EQ(registry->GetThumbnailGeneratorForBlob(png), images);
    // The pdf viewer accepts this blob but makes no thumbnails, and there is no fallback yet.
    EXPECT_EQ(registry->GetThumbnailGeneratorForBlob(document), nullptr);
    EXPECT_EQ(registry->GetViewerForBlob(video), nullptr);
    EXPECT_EQ(registry->GetViewerForBlob(nullptr), nullptr);

    registry->SetFallbackViewer(fallback);
    EXPECT_EQ(registry->GetViewerForBlob(video), fallback);
    // The fallback steps in even though pdf accepts the type, because accepting alone is not
    // enough for a thumbnail.
    EXPECT_EQ(registry->GetThumbnailGeneratorForBlob(document), fallback);
    EXPECT_EQ(registry->GetViewerForBlob(nullptr), fallback);

    ViewerRegistry empty;
    EXPECT_EQ(empty.GetViewerForBlob(png), nullptr);
    empty.SetFallbackViewer(fallback);
    EXPECT_EQ(empty.GetThumbnailGeneratorForBlob(png), fallback);
    EXPECT_EQ(empty.FallbackViewer(), fallback);
}

TEST_F(ViewerRegistryTest, ThumbnailsComeFromTheFirstAttachment)
{
    Services::ThumbnailProvider::ThumbnailProvider provider(registry);
    auto item = std::make_shared<Item>();
    EXPECT_EQ(WaitFor(provider.LoadThumbnail(nullptr, {4, 4})), std::nullopt);
    // An item whose list is unset gives no thumbnail, just like a null item; both are tried while
    // the fallback is still unset.
    EXPECT_EQ(WaitFor(provider.LoadThumbnail(item, {4, 4})), std::nullopt);

    // Without an attachment the registry is asked with a missing blob: the fallback draws it.
    registry->SetFallbackViewer(fallback);
    item->attachments = Models::IItem::AttachmentList{};
    ASSERT_TRUE(WaitFor(provider.LoadThumbnail(item, {4, 4})).has_value());
    ASSERT_EQ(fallback->thumbnailsFor.size(), 1U);
    EXPECT_EQ(fallback->thumbnailsFor[0], nullptr);

    // The order decides who draws: png goes to images, while document, if it were used, would end
    // at the fallback because pdf makes no thumbnails.
    item->attachments = Models::IItem::AttachmentList{std::make_shared<Attachment>(png),
                                                      std::make_shared<Attachment>(document)};
    const auto thumbnail = WaitFor(provider.LoadThumbnail(item, {16, 9}));
    ASSERT_TRUE(thumbnail.has_value());
    EXPECT_EQ(thumbnail->Size, (Models::Size{16, 9}));
    EXPECT_EQ(images->thumbnailsFor, std::vector<IViewer::Blob>{png});
}

TEST_F(ViewerRegistryTest, AttachmentExtensions)
{
    using Extensions::IViewerExtensions;
    using Extensions::IViewerRegistryExtensions;
    const auto attachment = std::make_shared<Attachment>(document, QStringLiteral("report.pdf"));
    EXPECT_EQ(IViewerRegistryExtensions::GetViewerForAttachment(*registry, attachment), pdf);
    EXPECT_EQ(IViewerRegistryExtensions::GetThumbnailGeneratorForAttachment(
                  *registry, std::make_shared<Attachment>(png)),
              images);
    // A null attachment is looked up without failing and finds nothing, as no fallback is set in
    // this test.
    EXPECT_EQ(IViewerRegistryExtensions::GetViewerForAttachment(*registry, nullptr), nullptr);

    WaitFor(IViewerExtensions::ShowItemAttachment(pdf, attachment));
    ASSERT_EQ(pdf->shown.size(), 1U);
    EXPECT_EQ(pdf->shown[0].first, document);
    EXPECT_EQ(pdf->shown[0].second, QStringLiteral("report.pdf"));
    WaitFor(IViewerExtensions::ShowItemAttachment(nullptr, attachment)); // nothing to show it with

    // The null argument reaches the viewer as a null blob and does not end the call early, so a
    // thumbnail still comes back.
    const auto thumbnail = WaitFor(IViewerExtensions::GenerateThumbnail(*images, nullptr, {2, 2}));
    EXPECT_TRUE(thumbnail.has_value());
    EXPECT_EQ(images->thumbnailsFor, std::vector<IViewer::Blob>{nullptr});
}

} // namespace
