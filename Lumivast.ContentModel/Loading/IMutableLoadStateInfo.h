#pragma once

#include "Lumivast.ContentModel/Loading/ErrorDescription.h"
#include "Lumivast.ContentModel/Loading/ILoadStateInfo.h"
#include "Lumivast.ContentModel/Loading/LoadingStates.h"

namespace Lumivast::ContentModel::Loading {

//! The load state as the loaders change it.
class IMutableLoadStateInfo : public ILoadStateInfo
{
    Q_OBJECT

public:
    using ILoadStateInfo::ILoadStateInfo;

    virtual void SetState(LoadingStates state) = 0;
    //! Whether the last load found content.
    virtual void SetHasContent(bool hasContent) = 0;
    //! Keeps `error` (null forgets the previous one); a description moves the state to Error.
    virtual void SetError(ErrorDescriptionPointer error) = 0;
};

} // namespace Lumivast::ContentModel::Loading
