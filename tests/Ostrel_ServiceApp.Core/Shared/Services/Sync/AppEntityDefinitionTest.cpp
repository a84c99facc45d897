/*
 * Checks the entity definitions of the application in two ways. The first test compares them with
 * a literal list of names, endpoints and directions and then builds an entity manager from them.
 * The second points them at a running reference server, reads seeded rows through the registered
 * remote adapters and sends one new result through an insert. In both, SetupEntities runs before
 * entities, adapters or a manager are asked for.
 */
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/AppEntityDefinition.h"

#include "tests/Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/RecordFixtures.h"

#include "Lumivast.EntityModel.Synchronization/Models/Database/Blob/Blob.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/User.h"
#include "Lumivast.EntityModel.Synchronization/Models/Synchronization/SyncTypeRegistry.h"
#include "Lumivast.EntityModel.Synchronization/Services/Synchronization/Remote/IRemoteAdapterRegistry.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/BearerClientProvider.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryDatabaseFolder.h"
#include "tools/ReferenceServer/Server.h"

#include "Lumivast.Common/Net/Http/HttpClientProvider.h"

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync;
using namespace Ostrel_ServiceApp::Core::Shared::Services::Sync::Models;
using Lumivast::EntityModel::Synchronization::SynchronizationDirection;
using Lumivast::EntityModel::Synchronization::Models::Database::Blob::Blob;
using Lumivast::Testing::WaitFor;

namespace {

// One line of the expected list. Type is the short type name without its namespace, and Endpoint
// is the path relative to the server's base address.
struct Expected
{
    const char* Type;
    const char* Endpoint;
    SynchronizationDirection Direction;
};

} // namespace

TEST(AppEntityDefinitionTest, TheTwentyEntitiesInOrderWithPathAndDirection)
{
    constexpr auto Both = SynchronizationDirection::Both;
    constexpr auto In = SynchronizationDirection::Incoming;
    // The list is compared by index, so the order counts as much as the content: an entity added
    // in the middle of the definitions shifts all the following ones and needs its line at the
    // same place here.
    const Expected expected[] = {
        {"Blob", "api/blobs", Both},
        {"ServiceGroup", "api/service-group", Both},
        {"Mould", "api/product-data", Both},
        {"Checklist", "api/delivery-control-checklist", Both},
        {"ChecklistEntry", "api/delivery-control-checklist-entry", Both},
        {"ChecklistResult", "api/delivery-control-checklist-result", Both},
        {"ChecklistResultBlob", "api/delivery-control-checklist-blob", Both},
        {"Translations", "api/translation", In},
        {"TranslationField", "api/translation-field", In},
        {"Sparepart", "api/spare-parts", In},
        {"SparepartList", "api/spare-part-list", In},
        {"SparepartResult", "api/delivery-control-checklist-result-spare-part", Both},
        {"ErosionLabel", "api/delivery-control-checklist-erosion-label", In},
        {"ErosionResult", "api/delivery-control-checklist-result-erosion", Both},
        {"Measurement", "api/delivery-control-checklist-result-measurement", Both},
        {"HardnessDropdownValue", "api/delivery-control-checklist-hardness-dropdown", In},
        {"LayerEntry", "api/delivery-control-checklist-layer", In},
        {"LayerResult", "api/delivery-control-checklist-result-layer", Both},
        {"LayerDropdownValue", "api/delivery-control-checklist-layer-dropdown", In},
        {"Pressure", "api/delivery-control-checklist-result-pressure", Both},
    };
    AppEntityDefinition definitions(std::make_shared<Lumivast::Common::Net::Http::HttpClientProvider>());
    definitions.SetupEntities();
    const auto& entities = definitions.Entities();
    // This has to be an assertion that stops the test, because the loop runs to entities.size()
    // and would read past the end of the array if there were more entities than expected lines.
    ASSERT_EQ(entities.size(), std::size(expected));
    // EntityTypes runs parallel to Entities: index i means the same entity in both.
    const auto types = definitions.EntityTypes();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        // Names the entity in each failure message, which would otherwise show only the differing
        // values.
        SCOPED_TRACE(expected[i].Type);
        EXPECT_EQ(types[i].Name(), QString::fromLatin1(expected[i].Type));
        EXPECT_EQ(entities[i]->Endpoint(), QString::fromLatin1(expected[i].Endpoint));
        EXPECT_EQ(entities[i]->SyncDirection(), expected[i].Direction);
    }
    // The full name is written with dots and not with the C++ "::". Index 2 is Mould, the third
    // line of the list.
    EXPECT_EQ(types[2].FullName(), QStringLiteral("Ostrel_ServiceApp.Core.Shared.Services.Sync.Models.Mould"));

    // Rows that name their type (repair dates) find it again by its stable name.
    using Lumivast::EntityModel::Synchronization::Models::Synchronization::SyncTypeRegistry;
    // The lookup goes from the dotted name back to the C++ type, so renaming either side alone
    // breaks it.
    EXPECT_EQ(SyncTypeRegistry::Resolve(QStringLiteral("Ostrel_ServiceApp.Core.Shared.Services.Sync.Models.Pressure")),
              std::type_index(typeid(Pressure)));

    // The entity manager of a user database has a repository for each entity and the user row.
    Lumivast::Testing::TemporaryDatabaseFolder folder;
    // The manager works on a database in a temporary folder.
    const auto manager = definitions.CreateEntityManager(folder.Open());
    const auto managed = manager->ManagedEntityTypes();
    // 20 entities plus the user row make 21. Blob, the first entity, stays in front and User comes
    // last.
    EXPECT_EQ(managed.size(), 21u);
    EXPECT_EQ(managed.front(), std::type_index(typeid(Blob)));
    EXPECT_EQ(managed.back(), std::type_index(typeid(Lumivast::EntityModel::Synchronization::Models::Database::User::User)));
}

namespace {

// The first row the server holds on the entity's path, read through the entity's own adapter.
template <typename T>
void ExpectServerRowReads(const AppEntityDefinition& definitions, const ReferenceServer::Server& server)
{
    const auto definition = definitions.Get<T>();
    const auto rows = server.Rows(definition->Endpoint());
    // An entity without rows on the server is passed over, so rows.front() below is reached only
    // when there is a row.
    if (rows.isEmpty())
        return;
    SCOPED_TRACE(definition->Endpoint().toStdString());
    // Takes the id from the server's raw row, so the fetch is checked against the server's data
    // and not against another adapter call.
    const QUuid id(rows.front().value(QStringLiteral("Id")).toString());
    const auto adapter = definitions.RemoteAdapterRegistry()->template RemoteAdapterFor<T>();
    // A failed assertion leaves only this helper; the calling test goes on with the next entity.
    ASSERT_TRUE(adapter);
    const std::shared_ptr<T> row = WaitFor(adapter->FetchEntity(id, {}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Id, id);
    // The id only shows that the right row came back. The version and the status "ok" must also be
    // filled in on a row that was just fetched.
    EXPECT_GT(row->Version, 0);
    EXPECT_EQ(row->SyncStatus, QStringLiteral("ok"));
}

} // namespace

TEST(AppEntityDefinitionTest, EverySeededEntityOfTheServerReadsAsItsRecord)
{
    // The seed is loaded before the server starts, and the base address and access token for the
    // client are taken after that.
    ReferenceServer::Server server;
    server.LoadSeedFile(QStringLiteral(REFERENCE_SERVER_DEMO_SEED));
    server.Start();
    const QString email = QStringLiteral("technician@example.com");
    AppEntityDefinition definitions(std::make_shared<Lumivast::Testing::BearerClientProvider>(server.BaseUrl(), server.IssueTokens(email).AccessToken));
    definitions.SetupEntities();
    // Covers 13 of the 20 entities. The other seven hold results or their attachments; one of
    // them, ChecklistResult, is tested by the insert below.
    ExpectServerRowReads<Blob>(definitions, server);
    ExpectServerRowReads<ServiceGroup>(definitions, server);
    ExpectServerRowReads<Mould>(definitions, server);
    ExpectServerRowReads<Checklist>(definitions, server);
    ExpectServerRowReads<ChecklistEntry>(definitions, server);
    ExpectServerRowReads<Translations>(definitions, server);
    ExpectServerRowReads<TranslationField>(definitions, server);
    ExpectServerRowReads<Sparepart>(definitions, server);
    ExpectServerRowReads<SparepartList>(definitions, server);
    ExpectServerRowReads<ErosionLabel>(definitions, server);
    ExpectServerRowReads<HardnessDropdownValue>(definitions, server);
    ExpectServerRowReads<LayerEntry>(definitions, server);
    ExpectServerRowReads<LayerDropdownValue>(definitions, server);

    // A result made on the device travels to the server and back under the server's keys.
    auto result = std::make_shared<ChecklistResult>();
    result->Id = QUuid::createUuid();
    // A random id that need not belong to a seeded mould, since the test only checks that it
    // arrives unchanged. Text is left unset on purpose of the check on "text" below.
    result->MouldId = QUuid::createUuid();
    result->LanguageCode = QStringLiteral("de-DE");
    result->Status = QStringLiteral("finished");
    // The path is added on the server before the adapter inserts into it.
    server.AddPath(QStringLiteral("api/delivery-control-checklist-result"));
    const auto adapter = definitions.RemoteAdapterRegistry()->RemoteAdapterFor<ChecklistResult>();
    const auto stored = WaitFor(adapter->Insert(result, {}));
    ASSERT_TRUE(stored);
    // Looks at the row as the server holds it, which shows the JSON keys that were really sent.
    // The id is written without braces, unlike QUuid's default text form.
    const auto row = server.Row(QStringLiteral("api/delivery-control-checklist-result"), result->Id.toString(QUuid::WithoutBraces));
    ASSERT_TRUE(row);
    // MouldId travels under the key "product_id".
    EXPECT_EQ(row->value(QStringLiteral("product_id")).toString(), result->MouldId.toString(QUuid::WithoutBraces));
    // The unset Text must arrive as an empty JSON string. A missing key would give an undefined
    // value and a null would differ too, so both would fail here.
    EXPECT_EQ(row->value(QStringLiteral("text")), QJsonValue(QStringLiteral("")));
    // SyncStatus is a field of the local record and must not reach the server.
    EXPECT_FALSE(row->contains(QStringLiteral("SyncStatus")));
    // Checks the record that Insert returned, not the one that was passed in.
    EXPECT_EQ(stored->Status, QStringLiteral("finished"));
}
