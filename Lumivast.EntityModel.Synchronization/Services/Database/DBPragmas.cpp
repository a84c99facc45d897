#include "Lumivast.EntityModel.Synchronization/Services/Database/DBPragmas.h"

namespace Lumivast::EntityModel::Synchronization::Services::Database {

const Common::Collection::OrderedMap<QString, QString>& DBPragmas::Pragmas()
{
    // Write-ahead journal, a one-second busy wait and normal syncing: the user database is
    // shared by the application's connection and the synchronisation run's. Incremental
    // auto-vacuum lets the end of a run give free pages back in short steps instead of a full
    // VACUUM; it takes effect on new files only (an existing file keeps its mode).
    static const Common::Collection::OrderedMap<QString, QString> pragmas = {
        {QStringLiteral("auto_vacuum"), QStringLiteral("2")},
        {QStringLiteral("automatic_index"), QStringLiteral("1")},
        {QStringLiteral("busy_timeout"), QStringLiteral("1000")},
        {QStringLiteral("cache_spill"), QStringLiteral("true")},
        {QStringLiteral("case_sensitive_like"), QStringLiteral("false")},
        {QStringLiteral("encoding"), QStringLiteral("\"UTF-8\"")},
        {QStringLiteral("foreign_keys"), QStringLiteral("false")},
        {QStringLiteral("ignore_check_constraints"), QStringLiteral("false")},
        {QStringLiteral("journal_mode"), QStringLiteral("WAL")},
        {QStringLiteral("legacy_file_format"), QStringLiteral("false")},
        {QStringLiteral("locking_mode"), QStringLiteral("NORMAL")},
        {QStringLiteral("read_uncommitted"), QStringLiteral("false")},
        {QStringLiteral("synchronous"), QStringLiteral("1")},
        {QStringLiteral("temp_store"), QStringLiteral("1")},
    };
    return pragmas;
}

} // namespace Lumivast::EntityModel::Synchronization::Services::Database
