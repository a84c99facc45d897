#pragma once

#include "bench/support/BenchmarkMain.h"

#include <QGuiApplication>

namespace Bench {

//! The main of a benchmark whose code needs a GUI application (images, fonts, the desktop's
//! platform services) but shows no window: on the offscreen platform unless one is chosen.
inline int RunGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunBenchmarksIn<QGuiApplication>(argc, argv);
}

} // namespace Bench
