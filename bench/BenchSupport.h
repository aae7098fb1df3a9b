#pragma once

#include "platform/ConsoleProcess.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <chrono>

// The folder where the benchmarks that measure the disk put their files: BRINDLE_BENCH_DIR when
// it is set, else the current folder (the build folder when they are run from there).
inline QString BenchFolder()
{
    const QString chosen = qEnvironmentVariable("BRINDLE_BENCH_DIR");
    return chosen.isEmpty() ? QDir::currentPath() : chosen;
}

// Runs `program` with `arguments`; true when it ended within `timeLimit` with exit status 0.
inline bool RunTool(const QString &program, const QStringList &arguments, std::chrono::milliseconds timeLimit)
{
    ConsoleProcess::Options options;
    options.timeLimit = timeLimit;
    return ConsoleProcess::Run(program, arguments, options).ok();
}
