#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/INavigator.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <QVariantMap>

#include <vector>

namespace Ostrel_ServiceApp::Testing {

//! A navigator that only records: each navigation by name with its parameters and whether it
//! came on the UI thread, and the number of steps back.
class FakeNavigator : public Core::Shared::Navigation::INavigator
{
public:
    struct Navigation
    {
        QString Name;
        QVariantMap Parameters;
        bool OnUiThread = false;
    };
    std::vector<Navigation> Navigations;
    int GoBacks = 0;
    //! The failure every navigation answers; none: they succeed.
    QString Failure;

    QCoro::Task<Core::Shared::Navigation::NavigationResult> NavigateAsync(QString name, QVariantMap parameters) override
    {
        Navigations.push_back({name, parameters, QThread::currentThread() == QCoreApplication::instance()->thread()});
        co_return Result();
    }
    QCoro::Task<Core::Shared::Navigation::NavigationResult> GoBackAsync(QVariantMap) override
    {
        ++GoBacks;
        co_return Result();
    }
    bool CanGoBack() const override { return true; }
    QString CurrentPage() const override { return Navigations.empty() ? QString() : Navigations.back().Name; }

private:
    Core::Shared::Navigation::NavigationResult Result() const
    {
        return Failure.isNull() ? Core::Shared::Navigation::NavigationResult::Succeeded()
                                : Core::Shared::Navigation::NavigationResult::Failed(Failure);
    }
};

} // namespace Ostrel_ServiceApp::Testing
