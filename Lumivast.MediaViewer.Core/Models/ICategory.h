#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace Lumivast::MediaViewer::Core::Models {

//! A category of media items, possibly below a parent category. The accessors carry Get/Set
//! names, as the blob contract's do, so a record may keep public data members of these names.
class ICategory
{
public:
    virtual ~ICategory() = default;

    [[nodiscard]] virtual QUuid GetId() const = 0;
    virtual void SetId(QUuid id) = 0;
    [[nodiscard]] virtual std::optional<QUuid> GetParentId() const = 0;
    virtual void SetParentId(std::optional<QUuid> parentId) = 0;
    [[nodiscard]] virtual QString GetName() const = 0;
    virtual void SetName(QString name) = 0;

protected:
    ICategory() = default;
    ICategory(const ICategory&) = default;
    ICategory& operator=(const ICategory&) = default;
};

} // namespace Lumivast::MediaViewer::Core::Models
