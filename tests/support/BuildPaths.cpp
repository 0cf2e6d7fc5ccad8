/*
 * Turns paths fixed by the build's macros into functions, so callers need none of the macros
 * themselves.
 */
#include "tests/support/BuildPaths.h"

namespace test_support
{

const char* sourceFolder() { return CALDERWAVE_SOURCE_DIR; }
const char* calderwaveExecutable() { return CALDERWAVE_EXECUTABLE; }
const char* exitProbeLibrary() { return CALDERWAVE_EXIT_PROBE; }
const char* veskStubFolderPrefix() { return VESK_STUB_FOLDER; }

} // namespace test_support
