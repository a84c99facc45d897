#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/IBlobPathService.h"
#include "Lumivast.EntityModel.Synchronization/Services/BlobServices/ICacheCleaner.h"
#include "Lumivast.EntityModel.Synchronization/Services/Database/IDatabasePathService.h"
#include "Lumivast.EntityModel.Synchronization/Services/DeviceInfo/IDeviceInfoProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/IPageHost.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IConnectivity.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ICrashReporter.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IFileService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IMediaPicker.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelBlobPathService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IOstrelPdfPathService.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/ISecretStore.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IToastService.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace Ostrel_ServiceApp::Core {

//! What the platform initialiser registers for the application: the eight platform services in
//! their order, then what the desktop head supplies besides (a mobile platform's frameworks would
//! give these on their own): crash reporting, the protected credential store, connectivity,
//! the window's page host and the loader of the application-wide resources.
struct PlatformServices
{
    // 1. created with its drop-database-on-start switch off
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::Database::IDatabasePathService> DatabasePathService;
    // 2. and 3. two separate instances of the platform's blob folder service
    Lumivast::EntityModel::Synchronization::Services::BlobServices::IBlobPathServicePtr BlobPathService;
    std::shared_ptr<Shared::Services::IOstrelBlobPathService> OstrelBlobPathService;
    // 4.
    std::shared_ptr<Shared::Services::IOstrelPdfPathService> PdfPathService;
    // 5.
    std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::DeviceInfo::IDeviceInfoProvider> DeviceInfoProvider;
    // 6.
    Lumivast::EntityModel::Synchronization::Services::BlobServices::ICacheCleanerPtr CacheCleaner;
    // 7.
    std::shared_ptr<Shared::Services::IToastService> ToastService;
    // 8.
    std::shared_ptr<Shared::Services::IFileService> FileService;

    std::shared_ptr<Shared::Services::ICrashReporter> CrashReporter;
    std::shared_ptr<Shared::Services::ISecretStore> SecretStore;
    std::shared_ptr<Shared::Services::IConnectivity> Connectivity;
    std::shared_ptr<Shared::Navigation::IPageHost> PageHost;
    //! Takes the checklist photos; optional (none: the add button of the photo strip finds no
    //! photo and stores nothing).
    std::shared_ptr<Shared::Services::IMediaPicker> MediaPicker;
    //! Makes the application-wide resources (colours, then brushes) available to the pages;
    //! optional (no pages, no resources).
    std::function<void(const QVariantMap& resources)> LoadApplicationResources;
};

} // namespace Ostrel_ServiceApp::Core
