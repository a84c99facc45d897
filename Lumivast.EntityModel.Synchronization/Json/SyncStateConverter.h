#pragma once

#include "Lumivast.EntityModel.Synchronization/ISynchronizable.h"

#include "Lumivast.Common/Serializing/Json/JsonConverter.h"

#include <QJsonObject>
#include <QString>

#include <concepts>
#include <memory>

namespace Lumivast::EntityModel::Synchronization::Json {

//! Gives every synchronised row read from the server its row state: "delete" when the object
//! carries a deletion time, "ok" otherwise. Immutable; shared by all readers on all threads.
//!
//! Every record travels with its deletion time under "deleted_at", so the converter recognises a
//! deletion under its configured property name and, whatever that name is, under "deleted_at"
//! and "DeletedAt" as well: a row deleted on the server must never arrive as "ok".
class SyncStateConverter
{
public:
    //! Each text is checked with SimpleContracts::NotNull in parameter order.
    SyncStateConverter(QString okStatusIdentifier, QString deletedStatusIdentifier, QString deletedAtPropertyName);

    //! The engine's converter: "ok", "delete" and "deleted_at". The records derived from
    //! SyncEntity run it after every read; other synchronised records call Apply from the
    //! AfterRead of their JsonTraits.
    [[nodiscard]] static const SyncStateConverter& Engine();

    [[nodiscard]] const QString& OkStatusIdentifier() const noexcept { return _okStatusIdentifier; }
    [[nodiscard]] const QString& DeletedStatusIdentifier() const noexcept { return _deletedStatusIdentifier; }
    [[nodiscard]] const QString& DeletedAtPropertyName() const noexcept { return _deletedAtPropertyName; }

    [[nodiscard]] static constexpr bool CanRead() noexcept { return true; }
    [[nodiscard]] static constexpr bool CanWrite() noexcept { return false; }
    template <typename T>
    [[nodiscard]] static constexpr bool CanConvert() noexcept
    {
        return std::derived_from<T, ISynchronizable>;
    }

    //! Sets the row's status from the object it was read from.
    void Apply(ISynchronizable& target, const QJsonObject& json) const;
    //! Whether the object carries a non-null deletion time.
    [[nodiscard]] bool IsDeleted(const QJsonObject& json) const;

    //! A new row read from the object with the JSON converter's rules (keys, required members),
    //! then given its status.
    template <typename T>
        requires std::derived_from<T, ISynchronizable>
    [[nodiscard]] std::shared_ptr<T> ReadJson(const QJsonObject& json) const
    {
        auto target = std::make_shared<T>();
        Common::Serializing::Json::JsonConverter::FromJson(json, *target);
        Apply(*target, json);
        return target;
    }

    //! Rows are written by the converter's ordinary rules: always NotImplementedException.
    [[noreturn]] void WriteJson() const;

private:
    QString _okStatusIdentifier;
    QString _deletedStatusIdentifier;
    QString _deletedAtPropertyName;
};

} // namespace Lumivast::EntityModel::Synchronization::Json
