#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <typeinfo>

namespace Lumivast::EntityModel::Synchronization::Services::Settings {

class BoolAppSettingKey;
class IntAppSettingKey;

//! The typed key of one application setting: its name, its value type, how the stored text is
//! parsed and the value when no usable row exists. Immutable.
class AppSettingKey
{
public:
    virtual ~AppSettingKey() = default;

    [[nodiscard]] const QString& Key() const noexcept { return _key; }
    //! Of the key's value type.
    [[nodiscard]] const QVariant& DefaultValue() const noexcept { return _defaultValue; }

    //! The value type (bool, qint32 or QString).
    [[nodiscard]] virtual const std::type_info& Type() const = 0;
    //! The stored text as a value of Type; throws FormatException (or OverflowException) for a
    //! text the type cannot read.
    [[nodiscard]] virtual QVariant Parse(const QString& value) const = 0;

    [[nodiscard]] static std::shared_ptr<BoolAppSettingKey> Create(QString key, bool defaultValue);
    [[nodiscard]] static std::shared_ptr<IntAppSettingKey> Create(QString key, qint32 defaultValue);

    //! "{class}(Key={key}, Type={type}, DefaultValue={default})".
    [[nodiscard]] QString ToString() const;
    //! The name of a value type as the texts of the settings show it.
    [[nodiscard]] static QString TypeText(const std::type_info& type);

protected:
    AppSettingKey(QString key, QVariant defaultValue);

private:
    QString _key;
    QVariant _defaultValue;
};

using AppSettingKeyPtr = std::shared_ptr<const AppSettingKey>;

} // namespace Lumivast::EntityModel::Synchronization::Services::Settings
