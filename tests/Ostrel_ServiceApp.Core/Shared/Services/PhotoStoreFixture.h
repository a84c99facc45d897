#pragma once

// The attachment store as the application runs it: the reference server on loopback behind the
// engine's client chain, the application's user database on real files, the desktop's blob
// folder in a temporary root, the application's blob service and the photo service over them.

#include "Ostrel_ServiceApp.Core/Shared/Services/ChecklistImageService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/OstrelBlobService.h"
#include "Ostrel_ServiceApp.Desktop/Services/DesktopBlobPathService.h"
#include "tests/Lumivast.EntityModel.Synchronization/HttpTools/ReferenceServerChain.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobTransferSupport.h"
#include "tests/Ostrel_ServiceApp.Core/support/SignedInUserDatabase.h"
#include "tests/Ostrel_ServiceApp.Desktop/Fakes/RecordingCrashReporter.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/User/LastSuccessfulSyncDate.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobUploadIdentityManager.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/Crc32BlobHashFunction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Ostrel_ServiceApp::Core::Tests {

class PhotoStoreTest : public Lumivast::EntityModel::Synchronization::Testing::ReferenceServerChain
{
protected:
    using BlobRecord = Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob;
    using Link = Shared::Services::Sync::Models::ChecklistResultBlob;

    void SetUp() override
    {
        ReferenceServerChain::SetUp();
        SignIn();
        if (!_root.isValid() || !_pictures.isValid())
            throw std::runtime_error("no temporary folder");
        Paths = std::make_shared<Desktop::Services::DesktopBlobPathService>(Desktop::Services::LocalFolders(_root.path()),
                                                                            Crashes);
        Uploads = std::make_shared<Lumivast::EntityModel::Synchronization::Services::BlobServices::BlobUploadIdentityManager>(
            Database.Users);
        Blobs = std::make_shared<Shared::Services::OstrelBlobService>(Chain->Provider, Database.Users, Chain->Configuration,
                                                                      Paths, Uploads, Crashes);
        Photos = std::make_shared<Shared::Services::ChecklistImageService>(
            Database.Users, Blobs, Blobs, Paths, Paths,
            std::make_shared<Lumivast::EntityModel::Synchronization::Services::BlobServices::Crc32BlobHashFunction>(), Crashes);
        Folder = Lumivast::Testing::WaitFor(Paths->GetPath());
    }

    static QString Name(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }
    static QString Crc(const QByteArray& bytes)
    {
        return Lumivast::EntityModel::Synchronization::Services::BlobServices::Testing::Crc(bytes);
    }

    //! A picture as a camera or a picker hands it over, in the given format ("jpeg", "png").
    static QByteArray Picture(const char* format, QColor colour = Qt::darkCyan, bool transparentHalf = false)
    {
        QImage image(64, 48, transparentHalf ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(colour);
        if (transparentHalf)
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width() / 2; ++x)
                    image.setPixelColor(x, y, Qt::transparent);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format))
            throw std::runtime_error("cannot encode a test picture");
        return bytes;
    }
    //! The full path of a picked file with the bytes, outside the blob folder.
    QString Picked(const QString& name, const QByteArray& bytes) const
    {
        Lumivast::Testing::TemporaryBlobFolder::WriteInto(_pictures.path(), name, bytes);
        return QDir(_pictures.path()).filePath(name);
    }

    [[nodiscard]] QStringList FolderFiles() const { return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    [[nodiscard]] QByteArray FileOf(const QUuid& id) const
    {
        QFile file(QDir(Folder).filePath(Name(id)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteFile(const QString& name, const QByteArray& bytes, bool old = true) const
    {
        Lumivast::Testing::TemporaryBlobFolder::WriteInto(Folder, name, bytes,
                                                          old ? QDateTime::currentDateTimeUtc().addSecs(-3600) : QDateTime());
    }

    //! Every row of the table as stored, whatever its state.
    template <typename T>
    std::vector<std::shared_ptr<T>> AllRows()
    {
        return Lumivast::Testing::WaitFor(Database.Database()->template Table<T>().ToListAsync());
    }
    //! Makes every statement of the kind on the table fail from now on, as a full disk or a
    //! broken database would.
    void Refuse(const QString& statement, const QString& table)
    {
        Lumivast::Testing::WaitFor(Database.Database()->ExecuteAsync(
            QStringLiteral("CREATE TRIGGER \"refuse_%1_%2\" BEFORE %1 ON \"%2\" BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(statement, table)));
    }
    //! Stores the local time of a successful run, as the run's finaliser does.
    void SetLastSuccessfulSync(Lumivast::Common::System::DateTime local)
    {
        auto row = std::make_shared<Lumivast::EntityModel::Synchronization::Models::Database::User::LastSuccessfulSyncDate>();
        row->Timestamp = local;
        Lumivast::Testing::WaitFor(Database.Database()->InsertOrReplaceAsync(row));
    }
    //! The one photo that an addition made: its blob row, whatever its state.
    std::shared_ptr<BlobRecord> OnlyBlob()
    {
        const auto rows = AllRows<BlobRecord>();
        return rows.size() == 1 ? rows.front() : nullptr;
    }

    SignedInUserDatabase Database;
    std::shared_ptr<Ostrel_ServiceApp::Testing::RecordingCrashReporter> Crashes =
        std::make_shared<Ostrel_ServiceApp::Testing::RecordingCrashReporter>();
    std::shared_ptr<Desktop::Services::DesktopBlobPathService> Paths;
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::BlobServices::BlobUploadIdentityManager> Uploads;
    std::shared_ptr<Shared::Services::OstrelBlobService> Blobs;
    std::shared_ptr<Shared::Services::ChecklistImageService> Photos;
    QString Folder;

private:
    QTemporaryDir _root;
    QTemporaryDir _pictures;
};

} // namespace Ostrel_ServiceApp::Core::Tests
