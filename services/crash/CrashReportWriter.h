#pragma once

#include "services/crash/CrashHandler.h"

#include <juce_core/juce_core.h>

namespace crash
{

/** Writes a crash report (the signal and a backtrace of the crashing thread) into a folder: a file
    named after the program, the time in seconds since 1970 and the process id, with the extension
    "crash", readable by the user only. Everything it needs is prepared when it is made; writing
    the report only makes async-signal-safe calls. */
class CrashReportWriter : public CrashHandler
{
public:
    /** An empty folder puts the reports next to the program file. */
    explicit CrashReportWriter (const juce::File& folder);

    bool handle (int signalNumber) override;

private:
    char folderPath[4096] {};
    char programName[256] {};
};

/** Owns the process's one crash report writer. */
class Dumper
{
public:
    /** The first call makes the writer for the folder (created, for the user only, when missing) and
        appends it to the chain; later calls do nothing. */
    static void install (const juce::File& folder);
};

} // namespace crash
