/*
 * Reads one sequencer port on its own thread. Opening does the steps that can fail, from parsing
 * the identifier to subscribing, and only then builds the object that owns the sequencer handle.
 * Once started, the thread alternates between waiting in poll and draining what has arrived into
 * the event reader. Stopping joins the thread, which has to happen before the handle is closed.
 */
#include "midi/device/AlsaSequencerInput.h"

#include "midi/device/MidiDeviceLayer.h"

#include <alsa/asoundlib.h>

#include <poll.h>

#include <vector>

namespace midi
{

namespace alsa_sequencer_input
{
    /** How often the wait for events looks whether the input was stopped. */
    constexpr int exitCheckMs = 50;

    /** The client and port numbers of a "client-port" identifier; false for any other text. */
    bool parseIdentifier (const juce::String& identifier, int& client, int& port)
    {
        const auto clientText = identifier.upToFirstOccurrenceOf ("-", false, false);
        const auto portText = identifier.fromFirstOccurrenceOf ("-", false, false);
        // At most five digits are accepted, so the values fit an int. "24-0" gives 24 and 0; "24"
        // fails on its empty port part, and "24-0-1" fails because "0-1" holds a dash.
        const auto isNumber = [] (const juce::String& t) { return t.isNotEmpty() && t.length() < 6 && t.containsOnly ("0123456789"); };

        if (! isNumber (clientText) || ! isNumber (portText))
            return false;

        client = clientText.getIntValue();
        port = portText.getIntValue();
        return true;
    }
} // namespace alsa_sequencer_input

std::unique_ptr<AlsaSequencerInput> AlsaSequencerInput::open (const juce::String& clientName, const juce::String& identifier,
                                                              const juce::String& deviceName, Callback& callback)
{
    int sourceClient = 0, sourcePort = 0;

    if (! alsa_sequencer_input::parseIdentifier (identifier, sourceClient, sourcePort))
        return nullptr;

    snd_seq_t* sequencer = nullptr;

    // Non-blocking mode makes an empty queue return an error instead of waiting. readPendingEvents
    // relies on that to get back to the poll loop.
    if (snd_seq_open (&sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) != 0)
        return nullptr;

    snd_seq_set_client_name (sequencer, clientName.toRawUTF8());
    // The capabilities are seen from the other clients: they write into this port and may
    // subscribe it to theirs.
    const auto port = snd_seq_create_simple_port (sequencer, deviceName.toRawUTF8(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);

    // No object owns the handle yet, so a failure here has to close it by hand.
    if (port < 0 || snd_seq_connect_from (sequencer, port, sourceClient, sourcePort) != 0)
    {
        snd_seq_close (sequencer);
        return nullptr;
    }

    // From here the destructor closes the handle, also when the reader turns out invalid below.
    std::unique_ptr<AlsaSequencerInput> input (new AlsaSequencerInput (sequencer, callback));

    if (! input->reader.isValid())
        return nullptr;

    return input;
}

AlsaSequencerInput::AlsaSequencerInput (snd_seq_t* s, Callback& callback)
    : juce::Thread ("ALSA MIDI input"), sequencer (s), reader (callback)
{
}

AlsaSequencerInput::~AlsaSequencerInput()
{
    // The thread uses the handle until it ends, so closing first would pull it away during a read.
    stop();
    snd_seq_close (sequencer);
}

void AlsaSequencerInput::start()
{
    startThread();
}

void AlsaSequencerInput::stop()
{
    // The thread looks every few milliseconds whether it must end, and never waits on anyone.
    stopThread (-1);
}

void AlsaSequencerInput::run()
{
    // An error comes back as a negative count and is clamped, so it cannot become a huge vector
    // size.
    const auto count = snd_seq_poll_descriptors_count (sequencer, POLLIN);
    std::vector<pollfd> waits ((size_t) juce::jmax (0, count));
    snd_seq_poll_descriptors (sequencer, waits.data(), (unsigned int) waits.size(), POLLIN);

    // A timeout returns 0 and leads back to the exit check, so an idle thread notices a stop
    // within about 50 ms.
    while (! threadShouldExit())
        if (::poll (waits.data(), (nfds_t) waits.size(), alsa_sequencer_input::exitCheckMs) > 0)
            readPendingEvents();
}

void AlsaSequencerInput::readPendingEvents()
{
    // The exit check is repeated here so that a steady stream of events cannot hold up stop.
    while (! threadShouldExit())
    {
        snd_seq_event_t* event = nullptr;
        const auto result = snd_seq_event_input (sequencer, &event);

        // Events lost to a full input buffer (-ENOSPC) are no reason to stop reading the rest.
        if (result == -ENOSPC)
            continue;

        if (result < 0 || event == nullptr)
            return;

        reader.read (*event, MidiDeviceLayer::now());
    }
}

} // namespace midi
