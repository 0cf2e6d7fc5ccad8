// The program's ALSA input against the machine's own sequencer: a client of the test's plays a
// device, whose port the program's ALSA back end lists and opens. Machines without a sequencer
// (no /dev/snd/seq) skip it; the reading itself is tried everywhere by SequencerEventReader's tests.
#include "midi/device/AlsaMidiDevices.h"
#include "midi/device/MidiByteAssembler.h"

#include "tests/midi/ReceivedBytes.h"
#include "tests/support/MessageLoop.h"

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

namespace alsa_sequencer_input_test
{

/** A device on the sequencer: a client with one port that others subscribe to. */
class SequencerDevice
{
public:
    SequencerDevice()
    {
        if (snd_seq_open (&sequencer, "default", SND_SEQ_OPEN_OUTPUT, 0) != 0)
            return;

        snd_seq_set_client_name (sequencer, "Test Keys");
        port = snd_seq_create_simple_port (sequencer, "Test Keys port", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE);
    }

    ~SequencerDevice()
    {
        if (sequencer != nullptr)
            snd_seq_close (sequencer);
    }

    bool isOpen() const { return sequencer != nullptr && port >= 0; }

    juce::String identifier() const { return juce::String (snd_seq_client_id (sequencer)) + "-" + juce::String (port); }

    void send (snd_seq_event_t event)
    {
        snd_seq_ev_set_source (&event, port);
        snd_seq_ev_set_subs (&event);
        snd_seq_ev_set_direct (&event);
        snd_seq_event_output_direct (sequencer, &event);
    }

    void sendNote (int key)
    {
        snd_seq_event_t event;
        snd_seq_ev_clear (&event);
        snd_seq_ev_set_noteon (&event, 0, key, 100);
        send (event);
    }

    void sendSysex (std::vector<std::uint8_t>& bytes)
    {
        snd_seq_event_t event;
        snd_seq_ev_clear (&event);
        snd_seq_ev_set_sysex (&event, (unsigned int) bytes.size(), bytes.data());
        send (event);
    }

private:
    snd_seq_t* sequencer = nullptr;
    int port = -1;
};

/** The ALSA back end with its list opened to the test. */
struct Devices : midi::AlsaMidiDevices
{
    Devices() : midi::AlsaMidiDevices ("Calderwave test") {}
    using midi::AlsaMidiDevices::listInputs;
};

TEST (AlsaSequencerInput, ADevicesNotesArriveAroundASysExThatNeverEnds)
{
    if (! juce::File ("/dev/snd/seq").exists())
        GTEST_SKIP() << "this machine has no ALSA sequencer (/dev/snd/seq)";

    SequencerDevice device;
    ASSERT_TRUE (device.isOpen());
    Devices devices;
    const auto listed = devices.listInputs();
    const auto found = std::find_if (listed.begin(), listed.end(), [&] (const auto& entry) { return entry.identifier == device.identifier(); });
    ASSERT_NE (found, listed.end()) << "the back end does not list " << device.identifier();

    midi_test::ReceivedBytes received;
    auto input = devices.openInput (*found, received);
    ASSERT_NE (input, nullptr);
    input->start();

    device.sendNote (60);
    std::vector<std::uint8_t> start { 0xf0, 0x7e }, piece (256, 0x01);
    device.sendSysex (start);

    // Sixteen times the bound, never ended; then the note after a status byte ends it.
    for (int i = 0; i < 4096; ++i)
        device.sendSysex (piece);

    device.sendNote (62);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return received.text() == "90 3C 64; 90 3E 64"; }, 60000)) << received.text();
    EXPECT_LT (received.getLargestPartial(), (int) midi::MidiByteAssembler::defaultMaximumSysexBytes);
    input->stop();
}

} // namespace alsa_sequencer_input_test
