#pragma once

#include "Ostrel_ServiceApp.Core/App.h"
#include "Ostrel_ServiceApp.Core/Checklist/Presentation/Image/ImageViewModel.h"
#include "Ostrel_ServiceApp.Desktop/Services/ChecklistImageProvider.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Ostrel_ServiceApp::Testing {

//! One page of the core's QML module in a window of the application's size on the offscreen
//! platform, with the pictures' provider the head publishes ("image://checklistimages/<id>");
//! the pages find "Texts" and "AppResources" in their module. Every warning the QML engine
//! reports (a binding that does not resolve, among others) fails the test, and `Shot` leaves a
//! picture of the window in the build folder for a reviewer.
class PageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.setOutputWarningsToStandardError(false);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                warnings.append(error.toString());
        });
        engine.addImageProvider(QString::fromLatin1(Core::Checklist::Presentation::Image::ImageViewModel::ProviderName),
                                new Desktop::Services::ChecklistImageProvider());
        window->resize(1920, 1080);
        window->setColor(Qt::white);
    }
    void TearDown() override
    {
        delete page;
        page = nullptr;
        // The page's items and the window's scene graph go with deferred deletes: let them run
        // before the next test or the end of the process.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }

    //! Creates the page (or popup) of the module file with `vm` and shows it.
    QObject* Load(const QString& relativePath, QObject* vm)
    {
        QQmlComponent component(&engine, Core::App::PageUrl(relativePath), QQmlComponent::PreferSynchronous);
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        page = component.createWithInitialProperties({{QStringLiteral("vm"), QVariant::fromValue(vm)}});
        EXPECT_NE(page, nullptr) << component.errorString().toStdString();
        if (!page)
            return nullptr;
        if (auto* item = qobject_cast<QQuickItem*>(page)) {
            item->setParentItem(window->contentItem());
            item->setSize(window->size());
        } else {
            page->setProperty("parent", QVariant::fromValue(window->contentItem()));
        }
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return page;
    }

    template <typename T = QQuickItem>
    T* Find(const char* objectName) const
    {
        T* found = page ? page->findChild<T*>(QString::fromLatin1(objectName)) : nullptr;
        EXPECT_NE(found, nullptr) << "no item " << objectName;
        return found;
    }

    //! Lets bindings, animations and posted work run.
    static void Settle(int milliseconds = 50) { QTest::qWait(milliseconds); }

    //! Writes the window as "<name>.png" into the screenshots folder of the build.
    void Shot(const QString& name)
    {
        Settle();
        const QString folder = QStringLiteral(OSTREL_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        const QImage image = window->grabWindow();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }

    static QPoint CentreOf(const QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    //! An item made by a view's delegate (outside the QObject tree), below `parent` in the item tree.
    static QQuickItem* ItemBelow(QQuickItem* parent, const QString& name)
    {
        for (QQuickItem* child : parent->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = ItemBelow(child, name))
                return found;
        }
        return nullptr;
    }

    //! Gives the window and the page that size, as a screen of that size would.
    void Resize(QSize size)
    {
        window->resize(size);
        if (auto* item = qobject_cast<QQuickItem*>(page))
            item->setSize(size);
        Settle();
    }

    //! The item's rectangle in the window.
    static QRectF SceneRect(const QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    //! Turns the mouse wheel over `at` by `angle` (120 a notch; a negative y turns it towards the user).
    void Wheel(QPoint at, QPoint angle)
    {
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &event);
        Settle();
    }

    //! Rests the pointer on `item` and answers the text of the tool tip that then shows (empty
    //! when none does). The pointer first leaves the item, so an earlier tip closes.
    QString ToolTipOver(const QQuickItem* item)
    {
        QTest::mouseMove(window.get(), QPoint(window->width() - 1, window->height() - 1));
        Settle(100);
        QTest::mouseMove(window.get(), CentreOf(item));
        Settle(900);
        QStringList shown;
        std::function<void(QQuickItem*, bool)> visit = [&](QQuickItem* at, bool inOverlay) {
            inOverlay = inOverlay || at->inherits("QQuickOverlay");
            if (!at->isVisible() || at->opacity() == 0)
                return;
            if (inOverlay && at->inherits("QQuickText"))
                shown << at->property("text").toString();
            for (QQuickItem* child : at->childItems())
                visit(child, inOverlay);
        };
        visit(window->contentItem(), false);
        return shown.join(QLatin1Char('\n'));
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    QStringList warnings;
    QObject* page = nullptr;
};

} // namespace Ostrel_ServiceApp::Testing
