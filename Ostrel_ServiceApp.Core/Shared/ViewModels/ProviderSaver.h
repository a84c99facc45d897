#pragma once

#include "Lumivast.Common/System/Exceptions.h"
#include "Ostrel_ServiceApp.Core/Shared/Services/IChecklistProvider.h"
#include "Ostrel_ServiceApp.Core/Shared/ViewModels/SerialSaver.h"

#include <QString>
#include <QUuid>

#include <memory>

namespace Ostrel_ServiceApp::Core::Shared::ViewModels {

//! The serial saver of a kind view model that stores itself through the checklist provider: each
//! save calls `save` of the provider that `provider` (a member of `owner`) names at that moment
//! and keeps the stored record's id through `storeId`. Without a provider the save fails. The
//! saver is a child of `owner`. Every round of saves that fails is reported once through the
//! owner's signal `saveFailed(message)`, whoever waits for the round.
template <typename ViewModel>
SerialSaver* MakeProviderSaver(ViewModel* owner, const std::weak_ptr<Services::IChecklistProvider>& provider,
                               QCoro::Task<QUuid> (Services::IChecklistProvider::*save)(const ViewModel&),
                               void (ViewModel::*storeId)(const QUuid&), const QString& what)
{
    auto* saver = new SerialSaver(
        owner,
        [owner, &provider, save, what] {
            const std::shared_ptr<Services::IChecklistProvider> current = provider.lock();
            if (!current)
                throw Lumivast::Common::System::InvalidOperationException(QStringLiteral("No checklist provider to save the %1.").arg(what));
            return ((*current).*save)(*owner);
        },
        [owner, storeId](const QUuid& id) { (owner->*storeId)(id); });
    QObject::connect(saver, &SerialSaver::idle, owner, [owner](bool succeeded, const QString& message) {
        if (!succeeded)
            emit owner->saveFailed(message);
    });
    return saver;
}

} // namespace Ostrel_ServiceApp::Core::Shared::ViewModels
