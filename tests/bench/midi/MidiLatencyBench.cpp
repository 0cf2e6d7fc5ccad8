// From a MIDI note played by another JACK program to the pad state the control centre publishes:
// the JACK back end's ring and polling thread, the input routing, the device's event queue handing
// over to the message thread, the input set's chip graph and the centre's state delivery. Measured
// from the event's own time stamp (the cycle that carried it) to the listener's call, on an
// otherwise idle message thread. Goal: median under 2 ms.
#include "control/ControlCenter.h"
#include "control/StateChangeListener.h"
#include "mapping/ChipPinListener.h"
#include "midi/device/JackMidiDevices.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/midi/JackMidiPeer.h"
#include "tests/midi/Pads.h"
#include "tests/support/JackServer.h"

#include <benchmark/benchmark.h>

namespace midi_latency_bench
{

using juce::MidiMessage;

/** The stamp of the last event the device's queue handed on, and the time its state was published. */
struct Clock : mapping::ChipPinListener, control::StateChangeListener
{
    explicit Clock (midi::MidiEventPin& pin) : events (pin) { events.addListener (this); }
    ~Clock() { events.removeListener (this); }

    void pinChanged (mapping::ChipPin*) override { stamp = events.get().getTimeStamp(); }
    void stateChanged (const control::ControlState&) override { published = midi::MidiDeviceLayer::now(); }

    midi::MidiEventPin& events;
    std::atomic<double> stamp { 0 }, published { 0 };
};

void BM_JackNoteToPublishedPadState (benchmark::State& state)
{
    test_support::JackServer server (48000, 64);
    midi::JackMidiDevices devices ("calderwave", server.getName());
    midi_test::JackMidiPeer peer (server.getName(), "controller");
    midi::MidiInputs inputs (devices);
    control::ControlCenter centre;
    midi_test::Pads pads;
    centre.addControllable (pads);
    centre.setFirstCommandTarget (&pads);
    control::PresetRegistry<midi::MidiMappingPreset> presets;
    std::uint64_t id = 1;
    midi::addBuiltInMidiPresets (presets, id);
    inputs.setAutoOpen (true);

    core::Ref<midi::MidiControllerMapping> controller (new midi::MidiControllerMapping (centre, inputs));
    control::EventMapping entry;
    entry.addCommand (control::ControlCommand (pads.play));
    entry.addEvent (new midi::MidiEvent (MidiMessage::noteOn (1, 36, (std::uint8_t) 1)));
    mapping::PresetSettings settings;
    settings.setPreset (presets.findByName ("Holder Button"));
    controller->getEventMappingSet().addMapping (entry, settings, -1);
    controller->getInputDeviceNamePin().set (peer.getOutputPortName());

    Clock clock (controller->getEventOutputPin());
    centre.addListener (&clock);

    if (! server.isRunning() || ! controller->isPlugged())
    {
        state.SkipWithError ("no JACK server or device");
        return;
    }

    bool on = true;
    std::vector<double> latencies;

    for (auto _ : state)
    {
        clock.published = 0;
        peer.send (on ? MidiMessage::noteOn (1, 36, (std::uint8_t) 100) : MidiMessage::noteOff (1, 36, (std::uint8_t) 0));
        on = ! on;

        while (clock.published.load() == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);

        const auto latency = clock.published.load() - clock.stamp.load();
        latencies.push_back (latency);
        state.SetIterationTime (latency);
    }

    centre.removeListener (&clock);
    std::sort (latencies.begin(), latencies.end());

    if (! latencies.empty())
        state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000.0;
}

BENCHMARK (BM_JackNoteToPublishedPadState)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (300);

} // namespace midi_latency_bench
