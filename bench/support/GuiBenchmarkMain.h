#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace Bench {

//! The main of a benchmark whose code needs a GUI application (images, fonts, the desktop's
//! platform services) but shows no window: on the offscreen platform unless one is chosen.
inline int RunGuiBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace Bench
