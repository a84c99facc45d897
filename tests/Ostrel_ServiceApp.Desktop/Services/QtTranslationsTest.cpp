#include "Ostrel_ServiceApp.Desktop/Services/QtTranslations.h"

#include "Ostrel_ServiceApp.Desktop/Services/FileDialogMediaPicker.h"

#include "tests/Ostrel_ServiceApp.Core/support/SpinUntil.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtPrinting.h"
// The photo picker's dialog below draws Qt Quick items with pictures.
#include "tests/support/QtQuickLeakSuppressions.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Ostrel_ServiceApp::Desktop::Services::QtTranslations;

QString QtText(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// The texts of every item below `root` that has one, with the items.
void CollectTexts(QQuickItem* root, QHash<QString, QQuickItem*>& texts)
{
    for (QQuickItem* child : root->childItems()) {
        const QVariant text = child->property("text");
        if (text.isValid() && !text.toString().isEmpty() && child->isVisible())
            texts.insert(text.toString(), child);
        CollectTexts(child, texts);
    }
}

// The buttons of Qt's own dialogs (the photo picker's among them) take these texts.
TEST(QtTranslationsTest, QtsOwnTextsSpeakTheApplicationsLanguageWhileInstalled)
{
    EXPECT_EQ(QtText("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    const QLocale system = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        const QtTranslations german(QLocale(QStringLiteral("de-DE")));
        EXPECT_EQ(german.Installed(), (QStringList{QStringLiteral("qtbase_de"), QStringLiteral("qtdeclarative_de")}));
        EXPECT_EQ(QtText("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        EXPECT_EQ(QtText("QPlatformTheme", "Open"), QStringLiteral("Öffnen"));
        // What Qt formats itself (the file dialog's dates and sizes, the calendar's months).
        EXPECT_EQ(QLocale().name(), QStringLiteral("de_DE"));
        EXPECT_EQ(QLocale().standaloneMonthName(12), QStringLiteral("Dezember"));
        EXPECT_EQ(QLocale().formattedDataSize(4096), QStringLiteral("4,00 KiB"));
    }
    EXPECT_EQ(QtText("QPlatformTheme", "Cancel"), QStringLiteral("Cancel")) << "removed with the object";
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US")) << "the locale before it comes back with the object";
    QLocale::setDefault(system);

    // English is Qt's own language; a language without catalogues keeps it, and says so.
    const QtTranslations english(QLocale(QStringLiteral("en-US")));
    EXPECT_TRUE(english.Installed().isEmpty());
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    Lumivast::Testing::LogCapture log;
    const QtTranslations missing(QLocale(QStringLiteral("de-DE")), empty.path());
    EXPECT_TRUE(missing.Installed().isEmpty());
    EXPECT_EQ(QtText("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_TRUE(log.Contains(QStringLiteral("no catalogue qtbase for de_DE")));
}

// What the technician sees: the photo picker, Qt's own file dialog where the desktop has no
// native one, with German buttons and labels.
TEST(QtTranslationsTest, ThePhotoPickersDialogSpeaksGerman)
{
    const QtTranslations german(QLocale(QStringLiteral("de-DE")));
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(1280, 800);
    window.show();
    Ostrel_ServiceApp::Desktop::Services::FileDialogMediaPicker picker(&engine, &window);
    auto picking = picker.CapturePhotoAsync();

    QHash<QString, QQuickItem*> texts;
    const bool shown = Ostrel_ServiceApp::Testing::SpinUntil([&] {
        texts.clear();
        CollectTexts(window.contentItem(), texts);
        return texts.contains(QStringLiteral("Abbrechen"));
    });
    ASSERT_TRUE(shown) << QStringList(texts.keys()).join(u", ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Öffnen"))) << QStringList(texts.keys()).join(u", ").toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));

    // Cancelling answers no photo (the button's click, as a tap raises it).
    QQuickItem* cancel = texts.value(QStringLiteral("Abbrechen"));
    while (cancel && cancel->metaObject()->indexOfSignal("clicked()") < 0)
        cancel = cancel->parentItem();
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(cancel, "clicked"));
    EXPECT_FALSE(Lumivast::Testing::WaitFor(std::move(picking)).has_value());
}

} // namespace
