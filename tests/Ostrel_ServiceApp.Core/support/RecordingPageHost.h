#pragma once

#include "Ostrel_ServiceApp.Core/Shared/Navigation/IPageHost.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace Ostrel_ServiceApp::Testing {

//! Records the pages the navigator shows, with their view models, and the toasts; a page named in
//! `failing` cannot be created (Show throws as a page whose QML does not load).
class RecordingPageHost final : public Core::Shared::Navigation::IPageHost
{
public:
    void Show(const QString& name, const Core::Shared::Navigation::PageRegistration&, QObject* viewModel) override
    {
        if (failing.contains(name))
            throw std::runtime_error("the page's QML does not load");
        shown.append(name);
        viewModels.push_back(viewModel);
    }
    void RemoveTop() override
    {
        shown.removeLast();
        viewModels.pop_back();
    }
    void ShowToast(const QString& header, const QString& body) override { toasts.append(header + u'|' + body); }

    QStringList failing;
    QStringList shown;
    std::vector<QObject*> viewModels;
    //! The toasts shown in the window, as "header|body".
    QStringList toasts;
};

} // namespace Ostrel_ServiceApp::Testing
