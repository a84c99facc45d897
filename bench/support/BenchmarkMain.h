#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace Bench {

//! The main of a benchmark inside a Qt application of type `Application`: the connections,
//! coroutines and servers under measurement resume their awaits through its event loop.
template<typename Application>
int RunBenchmarksIn(int argc, char** argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

//! The main of a benchmark that needs no GUI.
inline int RunBenchmarks(int argc, char** argv)
{
    return RunBenchmarksIn<QCoreApplication>(argc, argv);
}

} // namespace Bench
