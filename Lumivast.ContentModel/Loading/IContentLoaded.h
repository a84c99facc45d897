#pragma once

#include "Lumivast.ContentModel/Loading/IContentHolder.h"
#include "Lumivast.ContentModel/Loading/ILoadStateInfo.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace Lumivast::ContentModel::Loading {

//! What a view model that shows loaded content offers its view: the load state, the texts of
//! the retry button, of the empty content and of a reload, and the reload itself, also as a
//! bindable command object. `IContentLoaded<T>` adds the content. The library implements none.
template <typename... T>
class IContentLoaded;

template <>
class IContentLoaded<>
{
public:
    virtual ~IContentLoaded() = default;

    [[nodiscard]] virtual std::shared_ptr<ILoadStateInfo> LoadState() const = 0;
    [[nodiscard]] virtual QString ErrorRetryButtonLabel() const = 0;
    [[nodiscard]] virtual QString EmptyDescriptionLabel() const = 0;
    [[nodiscard]] virtual QString ReloadStateLabel() const = 0;
    [[nodiscard]] virtual QCoro::Task<void> ReloadContent() = 0;
    //! The command a view binds its reload control to; owned by the view model.
    [[nodiscard]] virtual QObject* ReloadCommand() const = 0;
};

template <typename T>
class IContentLoaded<T>
    : public IContentLoaded<>
    , public IContentHolder<T>
{
};

} // namespace Lumivast::ContentModel::Loading
