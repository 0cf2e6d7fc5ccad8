// Benchmark entry point: like the tests, JUCE's GUI layer lives on this thread (the message thread).
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <unistd.h>

/** `make bench` feeds the list of benchmark programs to its loop on standard input, and the
    tools a benchmark starts inherit it: ffmpeg reads keys from it, and took the rest of the list,
    so every program after the first that ran ffmpeg was skipped without a word. No benchmark reads
    its input, so it reads nothing. */
void readNothingFromStandardInput()
{
    const auto nothing = open ("/dev/null", O_RDONLY);

    if (nothing >= 0)
    {
        dup2 (nothing, STDIN_FILENO);
        close (nothing);
    }
}

int main (int argc, char** argv)
{
    readNothingFromStandardInput();
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
