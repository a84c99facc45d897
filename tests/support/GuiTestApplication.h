#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace Lumivast::Testing {

//! A QGuiApplication on the offscreen platform unless the environment names another: what a test
//! executable that draws (fonts, PDF documents, Qt Quick) returns from its CreateTestApplication.
inline std::unique_ptr<QCoreApplication> MakeOffscreenGuiApplication(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace Lumivast::Testing
