/*
 * Stores a load state and tells observers about its changes through one table that pairs property
 * names with signals. The setters write the fields first and raise afterwards, so a handler that
 * reads the object back sees the new values. A state change walks the whole table, since the other
 * properties are derived from the state or read alongside it.
 */
#include "Lumivast.ContentModel/Loading/DefaultLoadStateInfo.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/System/Exception.h"

#include <exception>
#include <utility>

namespace Lumivast::ContentModel::Loading {

namespace {

struct Notification
{
    const char* name;
    void (ILoadStateInfo::*signal)();
};

// The order in which a change of the state is told.
constexpr Notification StateNotifications[] = {
    {"State", &ILoadStateInfo::StateChanged},
    {"IsLoading", &ILoadStateInfo::IsLoadingChanged},
    {"IsInitiallyLoading", &ILoadStateInfo::IsInitiallyLoadingChanged},
    {"IsLoadingAgain", &ILoadStateInfo::IsLoadingAgainChanged},
    {"HasLoaded", &ILoadStateInfo::HasLoadedChanged},
    {"HasLoadedBefore", &ILoadStateInfo::HasLoadedBeforeChanged},
    {"HasError", &ILoadStateInfo::HasErrorChanged},
    {"HasContent", &ILoadStateInfo::HasContentChanged},
    {"IsEmpty", &ILoadStateInfo::IsEmptyChanged},
    {"Error", &ILoadStateInfo::ErrorChanged},
};

} // namespace

DefaultLoadStateInfo::DefaultLoadStateInfo(QObject* parent)
    : IMutableLoadStateInfo(parent)
{
}

void DefaultLoadStateInfo::SetState(LoadingStates state)
{
    if (_state == state)
        return;
    _state = state;
    // Set before raising, and not reset here by later loads or errors: a second Loading then reads
    // as IsLoadingAgain.
    if (state == LoadingStates::Loaded)
        _hasLoadedBefore = true;
    RaiseLoadingStateChanged();
}

// Before the first Loaded, HasContent still reads false after SetHasContent(true); the later state
// change announces it again.
void DefaultLoadStateInfo::SetHasContent(bool hasContent)
{
    if (_hasData == hasContent)
        return;
    _hasData = hasContent;
    RaisePropertyChanged(QStringLiteral("HasContent"));
    RaisePropertyChanged(QStringLiteral("IsEmpty"));
}

// A null error clears the description but leaves the state alone, so Error ends only through
// SetState.
void DefaultLoadStateInfo::SetError(ErrorDescriptionPointer error)
{
    _error = std::move(error);
    if (_error && _state != LoadingStates::Error) {
        _state = LoadingStates::Error;
        RaiseLoadingStateChanged();
    }
}

void DefaultLoadStateInfo::RaiseLoadingStateChanged()
{
    for (const Notification& notification : StateNotifications)
        RaisePropertyChanged(QString::fromLatin1(notification.name));
    // Reads the state now, so if a handler above changed it, the arguments carry the later value.
    emit LoadingStateChanged(LoadStateEventArgs{_state});
}

void DefaultLoadStateInfo::RaisePropertyChanged(const QString& name)
{
    // The try covers one name: a throwing handler costs that name its remaining notifications, and
    // the caller's loop continues with the next.
    try {
        for (const Notification& notification : StateNotifications) {
            if (name == QLatin1String(notification.name)) {
                (this->*notification.signal)();
                break;
            }
        }
        emit PropertyChanged(name);
    } catch (...) {
        Common::Debugging::Logger::Debug(
            QStringLiteral("Error while raising property changed event: %1")
                .arg(Common::System::ExceptionFullText(std::current_exception())),
            QStringLiteral("RaisePropertyChanged"));
    }
}

} // namespace Lumivast::ContentModel::Loading
