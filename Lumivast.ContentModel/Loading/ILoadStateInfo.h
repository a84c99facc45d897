#pragma once

#include "Lumivast.ContentModel/Loading/ErrorDescription.h"
#include "Lumivast.ContentModel/Loading/LoadStateEventArgs.h"
#include "Lumivast.ContentModel/Loading/LoadingStates.h"

#include <QObject>
#include <QString>

namespace Lumivast::ContentModel::Loading {

//! The observable load state of a piece of content, for views: whether it is loading for the
//! first time or again, has loaded, is empty, or failed and why. Every property has its change
//! signal; `PropertyChanged` follows each of them with the property's name, and
//! `LoadingStateChanged` closes a change of the state.
class ILoadStateInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Lumivast::ContentModel::Loading::LoadingStates State READ State NOTIFY StateChanged)
    Q_PROPERTY(bool IsLoading READ IsLoading NOTIFY IsLoadingChanged)
    Q_PROPERTY(bool IsInitiallyLoading READ IsInitiallyLoading NOTIFY IsInitiallyLoadingChanged)
    Q_PROPERTY(bool IsLoadingAgain READ IsLoadingAgain NOTIFY IsLoadingAgainChanged)
    Q_PROPERTY(bool HasLoaded READ HasLoaded NOTIFY HasLoadedChanged)
    Q_PROPERTY(bool HasLoadedBefore READ HasLoadedBefore NOTIFY HasLoadedBeforeChanged)
    Q_PROPERTY(bool HasError READ HasError NOTIFY HasErrorChanged)
    Q_PROPERTY(bool HasContent READ HasContent NOTIFY HasContentChanged)
    Q_PROPERTY(bool IsEmpty READ IsEmpty NOTIFY IsEmptyChanged)
    Q_PROPERTY(Lumivast::ContentModel::Loading::ErrorDescriptionPointer Error READ Error NOTIFY ErrorChanged)

public:
    using QObject::QObject;

    [[nodiscard]] virtual LoadingStates State() const = 0;
    [[nodiscard]] virtual bool IsLoading() const = 0;
    [[nodiscard]] virtual bool IsInitiallyLoading() const = 0;
    [[nodiscard]] virtual bool IsLoadingAgain() const = 0;
    [[nodiscard]] virtual bool HasLoaded() const = 0;
    [[nodiscard]] virtual bool HasLoadedBefore() const = 0;
    [[nodiscard]] virtual bool HasError() const = 0;
    [[nodiscard]] virtual bool HasContent() const = 0;
    [[nodiscard]] virtual bool IsEmpty() const = 0;
    [[nodiscard]] virtual ErrorDescriptionPointer Error() const = 0;

signals:
    void PropertyChanged(const QString& propertyName);
    void LoadingStateChanged(const Lumivast::ContentModel::Loading::LoadStateEventArgs& args);

    void StateChanged();
    void IsLoadingChanged();
    void IsInitiallyLoadingChanged();
    void IsLoadingAgainChanged();
    void HasLoadedChanged();
    void HasLoadedBeforeChanged();
    void HasErrorChanged();
    void HasContentChanged();
    void IsEmptyChanged();
    void ErrorChanged();
};

} // namespace Lumivast::ContentModel::Loading
