/*
 * Checks the named colours, their brushes, the typed resource object of the pages and the icon
 * paths. A fixed table gives the expected colours, and a brush is looked up under the colour's key
 * with "Brush" appended. The properties of the resource object are read through Qt's meta-object
 * system and compared with the application's resource map by name and value.
 */
#include "Ostrel_ServiceApp.Core/App.h"
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Brushes.h"
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/ColorResources.h"
#include "Ostrel_ServiceApp.Core/Shared/Styles/Colors/Colors.h"
#include "Ostrel_ServiceApp.Core/Shared/Styles/Icons/Icons.h"

#include <QFile>
#include <QMetaProperty>

#include <gtest/gtest.h>

using namespace Ostrel_ServiceApp::Core::Shared::Styles;

TEST(ColorsTest, NineColoursAndBrushesForSevenOfThem)
{
    const std::pair<const char*, const char*> colours[] = {
        {"BaseWhite", "#ffffff"}, {"BaseBlack", "#000000"}, {"BaseBlue", "#445afc"},
        {"BaseRed", "#e3000b"},   {"BaseGreen", "#16b93a"}, {"BaseOrange", "#ff9519"},
        {"BaseGray", "#3f4547"},  {"BaseBeige", "#aca194"}, {"BaseBorder", "#7a7a7a"},
    };
    for (const auto& [key, rgb] : colours) {
        const auto colour = Colors::Colors::Find(QString::fromLatin1(key));
        ASSERT_TRUE(colour.has_value()) << key;
        // QColor::name() returns lower-case #rrggbb without the alpha value, so the table is
        // written in lower case and alpha is checked separately.
        EXPECT_EQ(colour->name(), QString::fromLatin1(rgb)) << key;
        EXPECT_EQ(colour->alpha(), 255) << key;

        const auto brush = Colors::Brushes::Find(QString::fromLatin1(key) + QStringLiteral("Brush"));
        // "BaseRed" must lead to "BaseRedBrush", but the lookups for BaseBlue and BaseBorder must
        // come back empty, which leaves seven brushes for nine colours.
        const bool hasBrush = QByteArray(key) != "BaseBlue" && QByteArray(key) != "BaseBorder";
        ASSERT_EQ(brush.has_value(), hasBrush) << key;
        if (brush) {
            EXPECT_EQ(brush->color(), *colour) << key;
            EXPECT_EQ(brush->style(), Qt::SolidPattern) << key;
        }
    }
    // Keys match in full and with their case: a colour key finds no brush, and the suffix alone
    // finds nothing either.
    EXPECT_FALSE(Colors::Colors::Find(QStringLiteral("basered")).has_value());
    EXPECT_FALSE(Colors::Brushes::Find(QStringLiteral("BaseRed")).has_value());
    EXPECT_FALSE(Colors::Brushes::Find(QStringLiteral("Brush")).has_value());
}

// The pages' typed resources hold exactly the keys and colours of the application's resources.
TEST(ColorsTest, PageResourcesAreTheApplicationResources)
{
    const QVariantMap resources = Ostrel_ServiceApp::Core::App::ApplicationResources();
    const Colors::ColorResources pageResources;
    const QMetaObject* meta = pageResources.metaObject();
    QStringList names;
    // Starting at propertyOffset() skips inherited properties such as QObject's objectName, which
    // would otherwise appear as a name too many.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names.append(QString::fromLatin1(meta->property(i).name()));
    QStringList keys = resources.keys();
    // Properties are listed in the order of their declaration, so both lists are sorted before
    // they are compared.
    names.sort();
    keys.sort();
    EXPECT_EQ(names, keys);
    for (const QString& key : keys) {
        const QVariant value = pageResources.property(key.toLatin1().constData());
        EXPECT_EQ(value.value<QColor>(), resources.value(key).value<QColor>()) << key.toStdString();
        // A value that does not convert gives an invalid colour, and two invalid ones compare
        // equal, so equality alone would not be enough.
        EXPECT_TRUE(value.value<QColor>().isValid()) << key.toStdString();
    }
}

TEST(IconsTest, EachOfTheFiveGlyphsHasAnImageOfTheOwnSet)
{
    for (const QChar glyph : {Icons::Icons::Sync, Icons::Icons::Info, Icons::Icons::Error, Icons::Icons::Add,
                              Icons::Icons::Switch}) {
        const QString path = Icons::Icons::ImagePath(glyph);
        // A path starting with ":/" is looked up in the Qt resource system, so the images have to
        // be linked into the test program.
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    EXPECT_EQ(Icons::Icons::ImagePath(Icons::Icons::Sync), QStringLiteral(":/Ostrel_ServiceApp/Icons/sync.svg"));
    // A character outside the set gives a null string, which callers can tell from a path.
    EXPECT_TRUE(Icons::Icons::ImagePath(QChar(u'x')).isNull());
}
