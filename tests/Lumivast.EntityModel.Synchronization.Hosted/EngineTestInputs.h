#pragma once

// The application side of the engine's composition root in the tests: entity definitions with
// the test record and the blob record, folders in a temporary directory, a cache hook and device
// facts that do nothing, and a configuration pointed at a given server.

#include "Lumivast.EntityModel.Synchronization.Hosted/EngineServices.h"
#include "Lumivast.EntityModel.Synchronization.Hosted/Services/ClientProvider/EngineClientAdapter.h"

#include "Lumivast.Common/Net/Http/HttpClientProvider.h"
#include "Lumivast.EntityModel.Synchronization/BaseAppEntityDefinition.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"
#include "Lumivast.EntityModel.Synchronization/Services/Configuration/LiveConfiguration.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/BlobServices/BlobDatabaseFixture.h"
#include "tests/Lumivast.EntityModel.Synchronization/Services/Database/DatabaseTestSupport.h"
#include "tests/Lumivast.EntityModel.Synchronization/SyncTestRecords.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace Lumivast::EntityModel::Synchronization::Testing {

using Hosted::EngineClientAdapter;

//! The test record on "api/moulds" and the blob rows on "api/blobs", both ways.
class EngineTestDefinitions final : public BaseAppEntityDefinition
{
public:
    static inline const QString MouldPath = QStringLiteral("api/moulds");
    static inline const QString BlobPath = QStringLiteral("api/blobs");

    explicit EngineTestDefinitions(const Hosted::EngineServices& engine)
        : BaseAppEntityDefinition(std::make_shared<EngineClientAdapter>(engine.HttpClientProvider()))
    {
        const auto client = engine.HttpClientProvider()->JsonHttpClient();
        Add<Tests::Mould>(client, MouldPath, SynchronizationDirection::Both);
        Add<Models::Database::Blob::Blob>(client, BlobPath, SynchronizationDirection::Both);
    }
};

class NoCache final : public Services::BlobServices::ICacheCleaner
{
public:
    QCoro::Task<> CleanCacheExceptFor(std::vector<QUuid>) override { co_return; }
};

class FixedDevice final : public Services::DeviceInfo::IDeviceInfoProvider
{
public:
    [[nodiscard]] QString GetAppVersion() const override { return QStringLiteral("2.1.0.0"); }
    [[nodiscard]] QString GetDeviceInformationAsJson() const override { return QStringLiteral("{}"); }
    [[nodiscard]] QString GetDeviceInformationAsHtmlTable() const override { return QStringLiteral("<table></table>"); }
};

//! Inputs over folders below `root` and a configuration whose base address is `baseUrl`.
[[nodiscard]] inline Hosted::EngineInputs MakeEngineInputs(const QString& root, const QString& baseUrl,
                                                           std::shared_ptr<Framework::Events::EventAggregator> ea)
{
    QDir(root).mkpath(QStringLiteral("blobs"));
    auto configuration = std::make_shared<Services::Configuration::LiveConfiguration>();
    configuration->SetBaseUrl(baseUrl);
    Hosted::EngineInputs inputs;
    inputs.Configuration = configuration;
    inputs.AppEntityDefinition = [](const Hosted::EngineServices& engine) {
        return std::make_shared<EngineTestDefinitions>(engine);
    };
    inputs.DatabasePathService = std::make_shared<Tests::FolderPathService>(root);
    inputs.BlobPathService =
        std::make_shared<Services::BlobServices::Testing::FolderBlobPathService>(QDir(root).filePath(QStringLiteral("blobs")));
    inputs.CacheCleaner = std::make_shared<NoCache>();
    inputs.DeviceInfoProvider = std::make_shared<FixedDevice>();
    inputs.EventAggregator = std::move(ea);
    return inputs;
}

[[nodiscard]] inline Hosted::EngineInputs MakeEngineInputs(const QTemporaryDir& root, const QString& baseUrl,
                                                           std::shared_ptr<Framework::Events::EventAggregator> ea)
{
    return MakeEngineInputs(root.path(), baseUrl, std::move(ea));
}

} // namespace Lumivast::EntityModel::Synchronization::Testing
