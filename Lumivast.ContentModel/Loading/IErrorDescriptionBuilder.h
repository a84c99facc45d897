#pragma once

#include "Lumivast.ContentModel/Loading/ErrorDescription.h"

#include <QString>

#include <exception>

namespace Lumivast::ContentModel::Loading {

//! Turns a failure into what a view shows of it.
class IErrorDescriptionBuilder
{
public:
    virtual ~IErrorDescriptionBuilder() = default;

    //! `purpose` names the activity that failed ("loading").
    [[nodiscard]] virtual ErrorDescriptionPointer ErrorDescriptionForException(const std::exception_ptr& exception,
                                                                               const QString& purpose) = 0;
};

} // namespace Lumivast::ContentModel::Loading
