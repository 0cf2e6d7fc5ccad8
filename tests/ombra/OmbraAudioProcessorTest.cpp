/*
 * Exercises the channel names, parameter values and notifications of the processor base class
 * through a minimal subclass whose audio callbacks are empty. A set value travels two ways. Change
 * messages reach their listener through the message loop, so the tests run the loop before they
 * read the counter. Parameter listeners are called inside the notifying setter and are read
 * straight after it.
 */
#include "ombra/OmbraAudioProcessor.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ProcessorWithParameters : public ombra::OmbraAudioProcessor
{
public:
    // Two inputs and four outputs: the naming test reads IN1 and OUT0 to OUT3.
    ProcessorWithParameters() : OmbraAudioProcessor ("Probe", 2, 4)
    {
        level = addParameter ("Level", 0.5f);
    }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    int level = -1;
};

struct ChangeCounter : juce::ChangeListener
{
    int changes = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
};

struct ParameterRecorder : ombra::OmbraAudioProcessor::Listener
{
    int calls = 0;
    float lastValue = 0.0f;
    void audioProcessorParameterChanged (ombra::OmbraAudioProcessor*, int, float value) override
    {
        ++calls;
        lastValue = value;
    }
};

TEST (OmbraAudioProcessor, NamesItsBusChannelsAndParameters)
{
    ProcessorWithParameters processor;
    EXPECT_EQ (processor.getName(), "Probe");
    EXPECT_EQ (processor.getInputChannelName (1), "IN1");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (processor.getOutputChannelName (i), "OUT" + juce::String (i));
    EXPECT_EQ (processor.getNumParameters(), 1);
    EXPECT_EQ (processor.getParameterName (processor.level), "Level");
    EXPECT_EQ (processor.getParameter (processor.level), 0.5f);
    EXPECT_EQ (processor.getParameterText (processor.level), "0.5");
}

TEST (OmbraAudioProcessor, OnlyARealChangeSendsAChangeMessageAndNaNAlwaysDoes)
{
    ProcessorWithParameters processor;
    ChangeCounter counter;
    processor.addChangeListener (&counter);

    // This equals the default of 0.5, so it is no change. The loop has to run before the check, or
    // a message still in the queue would go unnoticed.
    processor.setParameter (processor.level, 0.5f);
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (counter.changes, 0);

    processor.setParameter (processor.level, 0.25f);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return counter.changes == 1; }));

    for (int i = 0; i < 2; ++i)
    {
        // NaN compares unequal even to itself, so the second NaN counts as a change as well. The
        // counter stands at 1 here and goes to 2, then 3.
        processor.setParameter (processor.level, std::nanf (""));
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&, i] { return counter.changes == 2 + i; }));
    }
    // The counter is declared after the processor and is destroyed first, so it has to be detached
    // before the scope ends.
    processor.removeChangeListener (&counter);
}

TEST (OmbraAudioProcessor, NotifyingSetterTellsListenersTheStoredValue)
{
    ProcessorWithParameters processor;
    ParameterRecorder recorder;
    processor.addListener (&recorder);
    // Adding the same listener twice must register it once: the set below gives one call, and a
    // single removal silences it.
    processor.addListener (&recorder);

    processor.setParameterNotifyingHost (processor.level, 0.75f);
    EXPECT_EQ (recorder.calls, 1);
    EXPECT_EQ (recorder.lastValue, 0.75f);

    processor.removeListener (&recorder);
    processor.setParameterNotifyingHost (processor.level, 0.1f);
    EXPECT_EQ (recorder.calls, 1);
}

} // namespace
