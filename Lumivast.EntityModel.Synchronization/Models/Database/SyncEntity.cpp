/*
 * Gives derived records their common text form and the table annotations they start from, keyed by
 * Id.
 */
#include "Lumivast.EntityModel.Synchronization/Models/Database/SyncEntity.h"

#include "Lumivast.Common/System/TypeName.h"

#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Models::Database {

QString SyncEntity::ToString() const
{
    // typeid on this polymorphic object names the derived record's type, and the single
    // multi-argument arg call leaves a "%1" inside SyncStatus unexpanded.
    return QStringLiteral("%1(%2=%3, %4=%5, %6=%7)")
        .arg(Common::System::FullTypeName(typeid(*this)), QStringLiteral("Id"), Id.toString(QUuid::WithoutBraces),
             QStringLiteral("Version"), QString::number(Version), QStringLiteral("SyncStatus"), SyncStatus);
}

Common::Sqlite::Database::TableAnnotations SyncEntity::BaseAnnotations()
{
    return Common::Sqlite::Database::TableAnnotations().Table(QString()).PrimaryKey(&SyncEntity::Id);
}

} // namespace Lumivast::EntityModel::Synchronization::Models::Database
