// Test entry point: JUCE's GUI layer is initialised on this thread, which becomes the message thread.
#include <gmock/gmock.h>
#include <juce_events/juce_events.h>

#include <csignal>

int main (int argc, char** argv)
{
    // Without an application instance JUCE leaves X errors to Xlib's defaults, so a bare Xvfb
    // (no window manager) cannot end the process through JUCE's own error handler.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    // A peer that hangs up (a local server, a child process, the display) shows as a failed
    // write the test reports, not as a process killed by SIGPIPE.
    std::signal (SIGPIPE, SIG_IGN);

    testing::InitGoogleMock (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
