/*
 * Derives a row's status from its JSON object alone: Apply asks IsDeleted and overwrites whatever
 * status the row held with one of the two texts fixed at construction.
 */
#include "Lumivast.EntityModel.Synchronization/Json/SyncStateConverter.h"

#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::EntityModel::Synchronization::Json {

using Common::SimpleContracts;

SyncStateConverter::SyncStateConverter(QString okStatusIdentifier, QString deletedStatusIdentifier,
                                       QString deletedAtPropertyName)
    : _okStatusIdentifier(SimpleContracts::NotNull(std::move(okStatusIdentifier)))
    , _deletedStatusIdentifier(SimpleContracts::NotNull(std::move(deletedStatusIdentifier)))
    , _deletedAtPropertyName(SimpleContracts::NotNull(std::move(deletedAtPropertyName)))
{
}

const SyncStateConverter& SyncStateConverter::Engine()
{
    // Built on the first call and shared afterwards; the language guarantees that concurrent first
    // calls construct it only once.
    static const SyncStateConverter converter(QStringLiteral("ok"), QStringLiteral("delete"),
                                              QStringLiteral("deleted_at"));
    return converter;
}

bool SyncStateConverter::IsDeleted(const QJsonObject& json) const
{
    // A key that is present with a JSON null counts as no deletion, so {"deleted_at": null} gives
    // the ok status, while any other value, even false, counts as a deletion time because its
    // content is not parsed.
    const auto holdsValue = [&json](const QString& key) {
        const auto it = json.constFind(key);
        return it != json.constEnd() && !it->isNull() && !it->isUndefined();
    };
    return holdsValue(_deletedAtPropertyName) || holdsValue(QStringLiteral("deleted_at"))
        || holdsValue(QStringLiteral("DeletedAt"));
}

void SyncStateConverter::Apply(ISynchronizable& target, const QJsonObject& json) const
{
    target.SetSyncStatus(IsDeleted(json) ? _deletedStatusIdentifier : _okStatusIdentifier);
}

void SyncStateConverter::WriteJson() const
{
    throw Common::System::NotImplementedException();
}

} // namespace Lumivast::EntityModel::Synchronization::Json
