#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/INavigator.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/IPageHost.h"
#include "Ostrel_ServiceApp.Core/Shared/Navigation/PageRegistry.h"

#include <memory>
#include <vector>

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

//! The application's navigation service over the page registry and a page host. It keeps the
//! stack of shown pages with their view models, so a view model lives as long as its page (a
//! long-lived one also as long as the composition root keeps it).
//!
//! A navigation: look the name up (no page of that name yet is a failure, never a crash), take
//! the view model from the registration's factory, show the page, then call OnNavigatedFrom of
//! the page left and OnNavigatedTo of the new one with the parameters (for view models derived
//! from ViewModelBase). Every failure is logged at Warning and answered in the result. When a
//! page is removed and the navigator held the last reference to its view model, the view model's
//! Destroy runs. UI thread only.
class Navigator final : public INavigator
{
public:
    Navigator(std::shared_ptr<const PageRegistry> pages, std::shared_ptr<IPageHost> host);
    ~Navigator() override;

    [[nodiscard]] QCoro::Task<NavigationResult> NavigateAsync(QString name, QVariantMap parameters = {}) override;
    [[nodiscard]] QCoro::Task<NavigationResult> GoBackAsync(QVariantMap parameters = {}) override;
    [[nodiscard]] bool CanGoBack() const override { return _stack.size() > 1; }
    [[nodiscard]] QString CurrentPage() const override;

    //! The synchronous form behind NavigateAsync (the pages are created synchronously).
    NavigationResult Navigate(const QString& name, const QVariantMap& parameters = {});
    NavigationResult GoBack(const QVariantMap& parameters = {});

    //! Forgets every shown page and releases the view models, without telling the host or the
    //! view models (at exit, once the host has deleted its pages). View models hold the
    //! navigator, so this also ends those reference cycles.
    void Clear() noexcept { _stack.clear(); }

    //! The view model of the page on top; null before the first navigation or for a page without one.
    [[nodiscard]] std::shared_ptr<QObject> CurrentViewModel() const;

private:
    struct Entry
    {
        QString Name;
        std::shared_ptr<QObject> ViewModel;
        PageKind Kind = PageKind::Page;
    };

    NavigationResult Fail(const QString& name, const QString& error) const;

    const std::shared_ptr<const PageRegistry> _pages;
    const std::shared_ptr<IPageHost> _host;
    std::vector<Entry> _stack;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
