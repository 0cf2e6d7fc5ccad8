#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace machine
{

/** Any thread. The computer identifier, computed once and cached: a keyed hash (HMAC-SHA-256 with a
    key of this program's own) of the machine id, so the id itself never leaves the machine and
    other programs cannot link their identifiers to ours. -1 when it cannot be formed. With reset,
    the identifier is switched off: 0 now and for the rest of the run. A caller that arrives while
    the identifier is being computed waits for it. */
std::int64_t getComputerId (bool reset = false);

/** The identifier a machine-id file gives: -1 unless the file starts with the 32 hexadecimal digits
    of a machine id, followed by the end of the file or a line break. Any thread. */
std::int64_t computeComputerId (const juce::File& machineIdFile);

/** The file getComputerId reads: /etc/machine-id unless a test chose another before the first
    computation. */
void setMachineIdFile (const juce::File& file);
juce::File getMachineIdFile();

} // namespace machine
