#pragma once

#include "Lumivast.ContentModel/Loading/ErrorDescription.h"
#include "Lumivast.ContentModel/Loading/IMutableLoadStateInfo.h"
#include "Lumivast.ContentModel/Loading/LoadingStates.h"

#include <QObject>
#include <QString>

namespace Lumivast::ContentModel::Loading {

//! The load state kept in fields. A change of the state notifies, in this order, "State",
//! "IsLoading", "IsInitiallyLoading", "IsLoadingAgain", "HasLoaded", "HasLoadedBefore",
//! "HasError", "HasContent", "IsEmpty" and "Error", then `LoadingStateChanged`; a change of
//! `HasContent` notifies "HasContent" and "IsEmpty". Setting a value it has already notifies
//! nothing. A failing property-changed handler is logged and skipped; a failing
//! `LoadingStateChanged` handler reaches the caller. Not synchronised: it notifies on the
//! thread that changes it, and several loaders may share it.
class DefaultLoadStateInfo : public IMutableLoadStateInfo
{
    Q_OBJECT

public:
    explicit DefaultLoadStateInfo(QObject* parent = nullptr);

    [[nodiscard]] LoadingStates State() const override { return _state; }
    [[nodiscard]] bool IsLoading() const override { return IsInState(LoadingStates::Loading); }
    [[nodiscard]] bool IsInitiallyLoading() const override { return IsLoading() && !_hasLoadedBefore; }
    [[nodiscard]] bool IsLoadingAgain() const override { return IsLoading() && _hasLoadedBefore; }
    [[nodiscard]] bool HasLoaded() const override { return IsInState(LoadingStates::Loaded); }
    [[nodiscard]] bool HasLoadedBefore() const override { return _hasLoadedBefore; }
    [[nodiscard]] bool HasError() const override { return IsInState(LoadingStates::Error); }
    //! Only after a first successful load: whether the last load found content.
    [[nodiscard]] bool HasContent() const override { return _hasLoadedBefore && _hasData; }
    [[nodiscard]] bool IsEmpty() const override
    {
        return _hasLoadedBefore && !HasError() && !_hasData;
    }
    [[nodiscard]] ErrorDescriptionPointer Error() const override { return _error; }

    void SetState(LoadingStates state) override;
    void SetHasContent(bool hasContent) override;
    //! Stores `error` without a notification of its own; a description other than null moves a
    //! state other than Error to Error (HasLoadedBefore unchanged) and notifies that.
    void SetError(ErrorDescriptionPointer error) override;

private:
    [[nodiscard]] bool IsInState(LoadingStates state) const { return _state == state; }
    void RaiseLoadingStateChanged();
    void RaisePropertyChanged(const QString& name);

    LoadingStates _state = LoadingStates::Initial;
    bool _hasData = false;
    bool _hasLoadedBefore = false;
    ErrorDescriptionPointer _error;
};

} // namespace Lumivast::ContentModel::Loading
