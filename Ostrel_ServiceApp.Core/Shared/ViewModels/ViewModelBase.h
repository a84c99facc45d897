#pragma once

#include "Lumivast.EntityModel.Synchronization/Services/User/IUserService.h"
#include "Lumivast.Framework/Events/EventAggregator.h"

#include <QMetaObject>
#include <QObject>
#include <QVariantMap>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::Navigation {
class INavigator;
}
namespace Ostrel_ServiceApp::Core::Shared::Services::Mapping {
class IMapperService;
}

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! The base of every page view model: the four services the pages share, the navigation hooks
//! (empty here) and the read-only `isLoading` output, which a derived view model feeds from one
//! observable (typically its command's running state). Created and used on the UI thread only.
class ViewModelBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ IsLoading NOTIFY isLoadingChanged)

public:
    using NavigatorPtr = std::shared_ptr<Navigation::INavigator>;
    using UserServicePtr = std::shared_ptr<Lumivast::EntityModel::Synchronization::Services::User::IUserService>;
    using MapperServicePtr = std::shared_ptr<Services::Mapping::IMapperService>;
    using EventAggregatorPtr = std::shared_ptr<Lumivast::Framework::Events::EventAggregator>;

    ViewModelBase(NavigatorPtr navigationService, UserServicePtr userService,
                  MapperServicePtr mapperService, EventAggregatorPtr eventAggregator,
                  QObject* parent = nullptr);
    ~ViewModelBase() override;

    //! False as long as no observable is connected.
    [[nodiscard]] bool IsLoading() const noexcept { return _isLoading; }

    [[nodiscard]] const NavigatorPtr& NavigationService() const noexcept { return _navigationService; }
    [[nodiscard]] const UserServicePtr& UserService() const noexcept { return _userService; }
    [[nodiscard]] const MapperServicePtr& MapperService() const noexcept { return _mapperService; }
    [[nodiscard]] const EventAggregatorPtr& EventAggregator() const noexcept { return _eventAggregator; }

    virtual void OnNavigatedFrom(const QVariantMap& parameters);
    virtual void OnNavigatedTo(const QVariantMap& parameters);
    virtual void Destroy();

signals:
    void isLoadingChanged(bool isLoading);

protected:
    //! Feeds `isLoading` from a signal carrying a bool (a command's `isExecutingChanged`); the
    //! value is taken over at once through `current`. Connecting another source replaces the
    //! previous one.
    template <typename Sender, typename Signal>
    void ConnectIsLoading(const Sender* source, Signal changed, bool current)
    {
        QObject::disconnect(_isLoadingConnection);
        _isLoadingConnection = connect(source, changed, this, [this](bool value) { SetIsLoading(value); });
        SetIsLoading(current);
    }

private:
    void SetIsLoading(bool value);

    NavigatorPtr _navigationService;
    UserServicePtr _userService;
    MapperServicePtr _mapperService;
    EventAggregatorPtr _eventAggregator;
    bool _isLoading = false;
    QMetaObject::Connection _isLoadingConnection;
};

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
