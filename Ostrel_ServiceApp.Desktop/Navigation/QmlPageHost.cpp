/*
 * Creates pages from QML and keeps them on a stack in the order they were shown. Show builds and
 * checks an object, hands it to a function of the window and records it only afterwards; RemoveTop
 * takes the last entry off, tells the window and deletes the object later. Clear bypasses the
 * window and deletes at once, top first. Engine and window are borrowed and must outlive their use
 * here.
 */
#include "Ostrel_ServiceApp.Desktop/Navigation/QmlPageHost.h"

#include "Lumivast.Common/Debugging/Logger.h"
#include "Lumivast.Common/SimpleContracts.h"
#include "Lumivast.Common/System/Exceptions.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace Ostrel_ServiceApp::Desktop::Navigation {

using Core::Shared::Navigation::PageKind;
using Lumivast::Common::Debugging::Logger;
using Core::Shared::Navigation::PageRegistration;
using Lumivast::Common::System::InvalidOperationException;

namespace {

constexpr const char* ViewModelProperty = "vm";

QString ErrorsOf(const QQmlComponent& component)
{
    QStringList texts;
    for (const QQmlError& error : component.errors())
        texts.append(error.toString());
    return texts.join(QStringLiteral("; "));
}

void Invoke(QObject* target, const char* method, QObject* argument)
{
    // A QML function with untyped parameters takes them as QVariant, so the object is wrapped in
    // one; without a matching function invokeMethod returns false.
    if (!QMetaObject::invokeMethod(target, method, Q_ARG(QVariant, QVariant::fromValue(argument))))
        throw InvalidOperationException(QStringLiteral("The main window has no function %1.").arg(QLatin1String(method)));
}

} // namespace

QmlPageHost::QmlPageHost(QQmlEngine* engine, QQuickWindow* window)
    : _engine(engine)
    , _window(window)
{
    Lumivast::Common::SimpleContracts::RequiresNotNull(engine, QStringLiteral("engine"));
    Lumivast::Common::SimpleContracts::RequiresNotNull(window, QStringLiteral("window"));
}

QmlPageHost::~QmlPageHost()
{
    Clear();
}

void QmlPageHost::Show(const QString& name, const PageRegistration& registration, QObject* viewModel)
{
    // PreferSynchronous loads local files at once, so a component still loading here has a source
    // that is fetched asynchronously, which this method does not wait for.
    QQmlComponent component(_engine, registration.Source, QQmlComponent::PreferSynchronous);
    if (component.isLoading())
        throw InvalidOperationException(QStringLiteral("Failed to load page %1: %2 is not a local file.")
                                            .arg(name, registration.Source.toString()));
    if (component.isError())
        throw InvalidOperationException(QStringLiteral("Failed to load page %1: %2").arg(name, ErrorsOf(component)));

    // The view model belongs to the navigator and the composition root, never to QML's collector.
    QVariantMap initialProperties;
    if (viewModel) {
        QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
        initialProperties.insert(QString::fromLatin1(ViewModelProperty), QVariant::fromValue(viewModel));
    }
    QQmlContext* context = _engine->rootContext();
    // The unique_ptr owns the object until release() below, so a throw from a check or from the
    // window call deletes it.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(initialProperties, context));
    if (!object)
        throw InvalidOperationException(QStringLiteral("Failed to create page %1: %2").arg(name, ErrorsOf(component)));
    QQmlEngine::setObjectOwnership(object.get(), QQmlEngine::CppOwnership);

    const bool isPopup = registration.Kind == PageKind::Popup;
    if (isPopup) {
        // Tested by class name because QQuickPopup has no public header to cast to; a Popup is not
        // an Item either.
        if (!object->inherits("QQuickPopup"))
            throw InvalidOperationException(QStringLiteral("The popup page %1 is not a Popup.").arg(name));
        // Set before opening, since a Popup needs a parent item to find its window.
        object->setProperty("parent", QVariant::fromValue(_window->contentItem()));
        Invoke(_window, "openPopup", object.get());
    } else {
        if (!qobject_cast<QQuickItem*>(object.get()))
            throw InvalidOperationException(QStringLiteral("The page %1 is not an Item.").arg(name));
        Invoke(_window, "pushPage", object.get());
    }
    _shown.push_back({object.release(), isPopup});
}

void QmlPageHost::RemoveTop()
{
    if (_shown.empty())
        return;
    // Copied and popped before the window is called, so the stack is already up to date if that
    // call leads back here.
    const ShownPage top = _shown.back();
    _shown.pop_back();
    // The QPointer is null when the page was deleted elsewhere.
    if (!top.Object)
        return;
    Invoke(_window, top.IsPopup ? "closePopup" : "popPage", top.Object.data());
    // Deletion waits for the event loop, so a handler of the page that led here can still finish.
    top.Object->deleteLater();
}

void QmlPageHost::ShowToast(const QString& header, const QString& body)
{
    // A toast reports a failure: failing to show it only goes to the log.
    if (!QMetaObject::invokeMethod(_window, "showToast", Q_ARG(QVariant, header), Q_ARG(QVariant, body)))
        Logger::Warning(QStringLiteral("The main window has no function showToast; not shown: %1: %2").arg(header, body));
}

void QmlPageHost::Clear()
{
    while (!_shown.empty()) {
        const ShownPage top = _shown.back();
        _shown.pop_back();
        // Deleted directly, as deleteLater would need an event loop, which has ended at exit.
        delete top.Object.data();
    }
}

// A page deleted elsewhere appears as a null entry.
std::vector<QObject*> QmlPageHost::Shown() const
{
    std::vector<QObject*> pages;
    for (const ShownPage& page : _shown)
        pages.push_back(page.Object.data());
    return pages;
}

} // namespace Ostrel_ServiceApp::Desktop::Navigation
