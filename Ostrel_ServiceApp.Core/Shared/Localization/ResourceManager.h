#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace Ostrel_ServiceApp::Core::Shared::Localization {

//! Looks texts up by key. Implementations are thread-safe.
class IResourceManager
{
public:
    virtual ~IResourceManager() = default;
    //! The text of `name` for the culture (none: the current user-interface culture), or a null
    //! QString when there is none.
    [[nodiscard]] virtual QString GetString(const QString& name,
                                            const std::optional<QLocale>& culture) const = 0;

protected:
    IResourceManager() = default;
};

//! The resource manager over the embedded string table. The table holds the neutral (German)
//! texts only, so the culture never changes a text.
class ResourceManager final : public IResourceManager
{
public:
    explicit ResourceManager(QString baseName);

    [[nodiscard]] const QString& BaseName() const noexcept { return _baseName; }
    [[nodiscard]] QString GetString(const QString& name,
                                    const std::optional<QLocale>& culture = std::nullopt) const override;

private:
    QString _baseName;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Localization
