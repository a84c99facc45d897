#include "Lumivast.Common.Sqlite/Configurations/Pragmas.h"

#include "Lumivast.Common.Sqlite/Extensions/SqlitePragmaExtensions.h"

namespace Lumivast::Common::Sqlite::Configurations {

const Collection::OrderedMap<QString, QString>& Pragmas::RecommendedPragmas()
{
    // Built on the first call, which C++ makes thread-safe. Values are SQL text, hence the quotes
    // inside the encoding entry. SQLite reads a negative cache_size as KiB, so -1024 asks for 1
    // MiB, while journal_size_limit counts bytes, so 1048576 is also 1 MiB.
    static const Collection::OrderedMap<QString, QString> recommended = {
        {QStringLiteral("auto_vacuum"), QStringLiteral("0")},
        {QStringLiteral("automatic_index"), QStringLiteral("1")},
        {QStringLiteral("busy_timeout"), QStringLiteral("100")},
        {QStringLiteral("cache_size"), QStringLiteral("-1024")},
        {QStringLiteral("cache_spill"), QStringLiteral("true")},
        {QStringLiteral("case_sensitive_like"), QStringLiteral("false")},
        {QStringLiteral("encoding"), QStringLiteral("\"UTF-8\"")},
        {QStringLiteral("foreign_keys"), QStringLiteral("true")},
        {QStringLiteral("ignore_check_constraints"), QStringLiteral("false")},
        {QStringLiteral("journal_mode"), QStringLiteral("TRUNCATE")},
        {QStringLiteral("journal_size_limit"), QStringLiteral("1048576")},
        {QStringLiteral("legacy_file_format"), QStringLiteral("false")},
        {QStringLiteral("locking_mode"), QStringLiteral("NORMAL")},
        {QStringLiteral("read_uncommitted"), QStringLiteral("false")},
        {QStringLiteral("synchronous"), QStringLiteral("2")},
    };
    return recommended;
}

Pragmas::Pragmas()
    : OrderedMap(RecommendedPragmas())
{
}

QCoro::Task<> Pragmas::Apply(std::shared_ptr<Database::SQLiteAsyncConnection> connection) const
{
    return Extensions::SqlitePragmaExtensions::SetPragmas(std::move(connection), *this);
}

QCoro::Task<> Pragmas::SetRecommendedPragmas(std::shared_ptr<Database::SQLiteAsyncConnection> connection)
{
    return Extensions::SqlitePragmaExtensions::SetPragmas(std::move(connection), RecommendedPragmas());
}

} // namespace Lumivast::Common::Sqlite::Configurations
