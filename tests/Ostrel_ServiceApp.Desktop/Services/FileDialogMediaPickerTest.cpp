#include "Ostrel_ServiceApp.Desktop/Services/FileDialogMediaPicker.h"

#include "Lumivast.Common/System/Exceptions.h"

#include "tests/support/AsyncTest.h"

#include <QQmlEngine>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Lumivast::Common::System::InvalidOperationException;
using Lumivast::Testing::WaitFor;
using Ostrel_ServiceApp::Desktop::Services::FileDialogMediaPicker;

// Where the folder model of Qt's own file dialog is not installed, opening the dialog crashes
// inside Qt: the picker reports the missing module as a failure instead and opens nothing.
TEST(FileDialogMediaPickerTest, AMissingFolderModelIsAReportedFailureNotACrash)
{
    QTemporaryDir noModules;
    ASSERT_TRUE(noModules.isValid());
    QQmlEngine engine;
    engine.setImportPathList({noModules.path()});
    FileDialogMediaPicker picker(&engine, nullptr);

    try {
        WaitFor(picker.CapturePhotoAsync());
        FAIL() << "the picker opened without its folder model";
    } catch (const InvalidOperationException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Qt.labs.folderlistmodel"))) << error.what();
    }
}

} // namespace
