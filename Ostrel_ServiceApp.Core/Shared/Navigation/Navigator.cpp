/*
 * Moves between pages by keeping the host's display and a stack of entries in step, the last entry
 * being the page on top. Going forward shows the page before pushing its entry; going back pops
 * the entry before removing the page. View model hooks run after both, so a hook that asks for
 * CurrentPage already gets the new top.
 */
#include "Ostrel_ServiceApp.Core/Shared/Navigation/Navigator.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exception.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/ViewModelBase.h"

namespace Ostrel_ServiceApp::Core::Shared::Navigation {

using Lumivast::Common::Debugging::Logger;
using ViewModels::ViewModelBase;

namespace {

// Gives null both for a page without a view model and for one not derived from ViewModelBase, so
// callers skip the hooks in either case.
ViewModelBase* AsViewModel(const std::shared_ptr<QObject>& object)
{
    return qobject_cast<ViewModelBase*>(object.get());
}

} // namespace

Navigator::Navigator(std::shared_ptr<const PageRegistry> pages, std::shared_ptr<IPageHost> host)
    : _pages(std::move(pages))
    , _host(std::move(host))
{
    Lumivast::Common::SimpleContracts::RequiresNotNull(_pages, QStringLiteral("pages"));
    Lumivast::Common::SimpleContracts::RequiresNotNull(_host, QStringLiteral("host"));
}

Navigator::~Navigator() = default;

QCoro::Task<NavigationResult> Navigator::NavigateAsync(QString name, QVariantMap parameters)
{
    // Nothing here suspends and a QCoro task starts at once, so the navigation is finished when
    // the caller receives the task.
    co_return Navigate(name, parameters);
}

QCoro::Task<NavigationResult> Navigator::GoBackAsync(QVariantMap parameters)
{
    co_return GoBack(parameters);
}

QString Navigator::CurrentPage() const
{
    return _stack.empty() ? QString() : _stack.back().Name;
}

std::shared_ptr<QObject> Navigator::CurrentViewModel() const
{
    return _stack.empty() ? nullptr : _stack.back().ViewModel;
}

NavigationResult Navigator::Fail(const QString& name, const QString& error) const
{
    Logger::Warning(QStringLiteral("Navigation to %1 failed: %2").arg(name, error));
    return NavigationResult::Failed(error);
}

NavigationResult Navigator::Navigate(const QString& name, const QVariantMap& parameters)
{
    const auto registration = _pages->Find(name);
    if (!registration)
        return Fail(name, QStringLiteral("No page is registered under the name \"%1\".").arg(name));

    Entry entry{name, nullptr, registration->Kind};
    try {
        if (registration->CreateViewModel)
            entry.ViewModel = registration->CreateViewModel();
        // Comes before the push, so a page that cannot be created leaves the stack unchanged.
        _host->Show(name, *registration, entry.ViewModel.get());
    } catch (...) {
        return Fail(name, Lumivast::Common::System::ExceptionMessage(std::current_exception()));
    }

    // Must be read before the push, which makes the new page the last entry.
    std::shared_ptr<QObject> left = _stack.empty() ? nullptr : _stack.back().ViewModel;
    _stack.push_back(std::move(entry));
    try {
        if (auto* vm = AsViewModel(left))
            vm->OnNavigatedFrom(parameters);
        if (auto* vm = AsViewModel(_stack.back().ViewModel))
            vm->OnNavigatedTo(parameters);
    } catch (...) {
        // The page is shown; a failing hook of its view model is the navigation's failure all the same.
        return Fail(name, Lumivast::Common::System::ExceptionMessage(std::current_exception()));
    }
    return NavigationResult::Succeeded();
}

NavigationResult Navigator::GoBack(const QVariantMap& parameters)
{
    // Needs two entries, so one remains after the pop and the calls to back() below are valid.
    if (!CanGoBack())
        return Fail(QStringLiteral("the previous page"), QStringLiteral("There is no page to go back to."));

    Entry removed = std::move(_stack.back());
    _stack.pop_back();
    try {
        _host->RemoveTop();
        if (auto* vm = AsViewModel(removed.ViewModel)) {
            vm->OnNavigatedFrom(parameters);
            // The entry was moved out of the stack, not copied, so it adds no reference. A view
            // model made for this visit counts 1 and is destroyed; one also kept by its factory
            // counts 2 and lives on.
            if (removed.ViewModel.use_count() == 1)
                vm->Destroy();
        }
        if (auto* vm = AsViewModel(_stack.back().ViewModel))
            vm->OnNavigatedTo(parameters);
    } catch (...) {
        return Fail(_stack.back().Name, Lumivast::Common::System::ExceptionMessage(std::current_exception()));
    }
    return NavigationResult::Succeeded();
}

} // namespace Ostrel_ServiceApp::Core::Shared::Navigation
