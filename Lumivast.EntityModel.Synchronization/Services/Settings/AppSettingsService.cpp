/*
 * Answers setting lookups from the signed-in user's database. Both public readers fetch rows
 * through ReadRows, then let GetSettingsValue turn a row, or the lack of one, into a typed value.
 * Null keys are rejected before the database is touched. The readers are coroutines, so their
 * exceptions reach the caller when the task is awaited, not when the method is called.
 */
#include "Lumivast.EntityModel.Synchronization/Services/Settings/AppSettingsService.h"

#include "Lumivast.EntityModel.Synchronization/Exceptions/NoSignedInUserException.h"
#include "Lumivast.EntityModel.Synchronization/Models/Database/User/AppSettingsExtenstions.h"
#include "Lumivast.EntityModel.Synchronization/Services/User/IUserServiceExtension.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/Linq/Expressions/Expr.h"
#include "Lumivast.Common/System/ArgumentException.h"

#include <algorithm>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

using Common::Linq::Expressions::Col;
using Models::Database::User::AppSettings;
using Models::Database::User::AppSettingsExtenstions;

AppSettingsService::AppSettingsService(User::IUserServicePtr userService)
    : _userService(userService ? std::move(userService)
                               : throw Common::System::ArgumentNullException(QStringLiteral("userService")))
{
}

QVariant AppSettingsService::GetSettingsValue(const AppSettingKey& key, const std::shared_ptr<AppSettings>& setting)
{
    if (setting) {
        // The text is parsed only when the row's implied type equals the key's. A row implied to
        // be a QString but asked for through an integer key is logged and gives the default, even
        // if its text is "30".
        const std::type_info& implied = AppSettingsExtenstions::GetSettingsType(*setting);
        if (implied == key.Type())
            return key.Parse(setting->Value);
        Common::Debugging::Logger::Warning(
            QStringLiteral("Tried to load %1 for %2 but the types did not match! Implied Type of settings was %3.")
                .arg(setting->ToString(), key.ToString(), AppSettingKey::TypeText(implied)));
    }
    return key.DefaultValue();
}

QCoro::Task<AppSettingsService::Rows> AppSettingsService::ReadRows(QStringList keys)
{
    QCoro::Task<std::shared_ptr<Database::DbConnection>> open = User::IUserServiceExtension::GetUserConnection(*_userService);
    const std::shared_ptr<Database::DbConnection> connection = co_await std::move(open);
    if (!connection)
        throw Exceptions::NoSignedInUserException();
    // Two conditions must hold before a repository is asked for: the entity type is registered
    // with the entity manager, and the table exists in the database itself. The registry alone
    // says nothing about the schema, hence the second query.
    const auto types = connection->EntityManager()->ManagedEntityTypes();
    if (std::find(types.begin(), types.end(), std::type_index(typeid(AppSettings))) == types.end())
        co_return Rows();
    QCoro::Task<int> exists = connection->Connection()->ExecuteScalarAsync<int>(
        QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"),
        {Common::Sqlite::Database::SqlValue(QStringLiteral("AppSettings"))});
    if (co_await std::move(exists) == 0)
        co_return Rows();
    const auto repository = connection->SyncStateEntityManager()->RepositoryFor<AppSettings>();
    // A single key becomes an equality test, several become an In condition. No order is requested
    // for the rows, so a caller with several keys has to match them by name.
    QCoro::Task<Rows> fetch = keys.size() == 1 ? repository->Fetch(Col(&AppSettings::Key) == keys.front())
                                               : repository->Fetch(Col(&AppSettings::Key).In(keys));
    co_return co_await std::move(fetch);
}

QCoro::Task<AppSettingValue> AppSettingsService::Get(AppSettingKeyPtr key)
{
    if (!key)
        throw Common::System::ArgumentNullException(QStringLiteral("key"));
    QCoro::Task<Rows> read = ReadRows(QStringList{key->Key()});
    const Rows rows = co_await std::move(read);
    // Should several rows carry the key, the first one returned is used.
    const std::shared_ptr<AppSettings> row = rows.empty() ? nullptr : rows.front();
    co_return AppSettingValue(key, GetSettingsValue(*key, row));
}

QCoro::Task<std::vector<AppSettingValue>> AppSettingsService::GetSettingsForKeys(std::vector<AppSettingKeyPtr> keys,
                                                                                bool)
{
    QStringList names;
    for (const AppSettingKeyPtr& key : keys) {
        if (!key)
            throw Common::System::ArgumentNullException(QStringLiteral("source"));
        names.push_back(key->Key());
    }
    std::vector<AppSettingValue> values;
    // An empty request ends before the connection is opened, so it succeeds even without a
    // signed-in user.
    if (keys.empty())
        co_return values;
    QCoro::Task<Rows> read = ReadRows(names);
    const Rows rows = co_await std::move(read);
    // Walking the requested keys and not the rows keeps the caller's order and answers a repeated
    // key each time. For keys A, B, A with a matching row for B only, the result is A's default,
    // B's stored value, A's default. One text that cannot be parsed fails the whole call.
    for (const AppSettingKeyPtr& key : keys) {
        const auto match = std::find_if(rows.begin(), rows.end(), [&](const std::shared_ptr<AppSettings>& row) {
            return row->Key.compare(key->Key(), Qt::CaseSensitive) == 0;
        });
        values.emplace_back(key, GetSettingsValue(*key, match == rows.end() ? nullptr : *match));
    }
    co_return values;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
