#pragma once

namespace test_support
{

/** Fails each test that started a thread while its suite is not listed in tests/thread-suites.txt,
    the suites that carry the CTest label "threads" and run under ThreadSanitizer (`make tsan`).
    Every suite runs in the plain build, and there alone the check counts: the test program stands
    in for pthread_create, which the sanitizers' runtimes replace themselves. Threads that system
    libraries start for their own work (the graphics driver, GLib, codecs) do not count, nor
    JUCE's timer thread, started before the first test. Call once, with the program's path
    (argv[0]), before the tests run. */
void installThreadStartCheck (const char* programPath);

} // namespace test_support
