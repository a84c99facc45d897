#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Checklist.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ChecklistResultBlob.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionLabel.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ErosionResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/HardnessDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerDropdownValue.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerEntry.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/LayerResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Measurement.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Mould.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Pressure.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/ServiceGroup.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Sparepart.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartList.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/SparepartResult.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/TranslationField.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/Sync/Models/Translations.h"

#include "Lumivast.Common.Sqlite/Database/SQLiteAsyncConnectionExt.h"
#include "Lumivast.Common/Serializing/Json/JsonConverter.h"
#include "Lumivast.Common/System/TypeName.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Tests {

//! One JSON key of a record as the server sends it: a value that the record writes back as it is
//! read, and the key's presence rule (R present with a value, N present and maybe null, D never
//! null when present, O optional).
struct FixtureKey
{
    QString Key;
    QJsonValue Value;
    char Rule;
};

//! A record type with a complete server object of it and what the tests do with it, so one table
//! drives every record through the same checks.
struct RecordFixture
{
    QString FullName;
    std::vector<FixtureKey> Keys;
    //! Reads the object as the record (throws what the converter throws).
    std::function<void(const QJsonObject&)> Read;
    //! Reads the object and writes the record back.
    std::function<QJsonObject(const QJsonObject&)> ReadWrite;
    //! Creates the record's table, stores the object read as a record, and writes the stored row back.
    std::function<QJsonObject(const std::shared_ptr<Lumivast::Common::Sqlite::Database::SQLiteAsyncConnectionExt>&,
                              const QJsonObject&)>
        StoreAndLoad;

    [[nodiscard]] QJsonObject Object() const
    {
        QJsonObject json;
        for (const auto& key : Keys)
            json.insert(key.Key, key.Value);
        return json;
    }
};

inline QJsonValue Guid(int n)
{
    return QStringLiteral("6f1c2a4e-0b7d-4c1e-9a3b-%1").arg(n, 12, 10, QLatin1Char('0'));
}

//! The base keys of every record and their rules.
inline std::vector<FixtureKey> BaseKeys(int id)
{
    return {
        {QStringLiteral("Id"), Guid(id), 'R'},
        {QStringLiteral("version"), 7, 'R'},
        {QStringLiteral("created_at"), QStringLiteral("2024-05-01T10:00:00.0000000Z"), 'D'},
        {QStringLiteral("updated_at"), QStringLiteral("2024-05-02T11:30:00.0000000Z"), 'D'},
        {QStringLiteral("deleted_at"), QJsonValue::Null, 'N'},
    };
}

//! Every record of the application with one complete object each, written from the server's
//! contract: keys spelt as the server spells them, GUIDs lower case, times in the writer's form.
std::vector<RecordFixture> AllRecordFixtures();

} // namespace Ostrel_ServiceApp::Core::Tests
