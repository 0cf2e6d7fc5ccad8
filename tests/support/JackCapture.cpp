/*
 * Records JACK input into buffers sized in the constructor, so the process callback allocates
 * nothing. Once recording is set, each cycle copies its samples and their frame times behind those
 * already held, then raises framesCaptured. Readers look only at frames below that count, so they
 * can run while capture goes on.
 */
#include "tests/support/JackCapture.h"

#include <jack/jack.h>

#include <algorithm>

namespace test_support
{

JackCapture::JackCapture (const juce::String& serverName, int numChannels, int maxFrames)
    : channels ((size_t) numChannels, std::vector<float> ((size_t) maxFrames, 0.0f)), frameTimes ((size_t) maxFrames, 0)
{
    jack_status_t status {};
    client = jack_client_open ("capture", (jack_options_t) (JackNoStartServer | JackServerName), &status,
                               serverName.toRawUTF8());
    if (client == nullptr)
        return;

    for (int i = 0; i < numChannels; ++i)
        ports.push_back (jack_port_register (client, ("in_" + juce::String (i + 1)).toRawUTF8(),
                                             JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));

    // The callback is set before activation, and by then `ports` is complete: process() walks it
    // without a lock.
    jack_set_process_callback (client, processCallback, this);
    if (jack_activate (client) != 0)
    {
        jack_client_close (client);
        client = nullptr;
    }
}

JackCapture::~JackCapture()
{
    if (client != nullptr)
    {
        // Deactivating ends the callbacks before the buffers they write to are destroyed.
        jack_deactivate (client);
        jack_client_close (client);
    }
}

bool JackCapture::connect (const juce::String& sourcePort, int channel)
{
    return client != nullptr && juce::isPositiveAndBelow (channel, (int) ports.size())
        && jack_connect (client, sourcePort.toRawUTF8(), jack_port_name (ports[(size_t) channel])) == 0;
}

std::vector<float> JackCapture::getChannel (int channel) const
{
    const auto& samples = channels[(size_t) channel];
    return { samples.begin(), samples.begin() + getNumFramesCaptured() };
}

std::uint32_t JackCapture::getCycleFrameTime() const noexcept
{
    return jack_last_frame_time (client);
}

int JackCapture::indexOfFrameTime (std::uint32_t frameTime) const
{
    const auto end = frameTimes.begin() + getNumFramesCaptured();
    const auto found = std::find (frameTimes.begin(), end, frameTime);
    return found == end ? -1 : (int) (found - frameTimes.begin());
}

int JackCapture::processCallback (unsigned int numFrames, void* self)
{
    static_cast<JackCapture*> (self)->process ((int) numFrames);
    return 0;
}

void JackCapture::process (int numFrames)
{
    if (! recording.load (std::memory_order_acquire))
        return;
    const auto start = framesCaptured.load (std::memory_order_relaxed);
    // The last cycle is cut to the room left: with 1000 frames of memory and 900 used, a block of
    // 256 adds 100, and later cycles return below.
    const auto count = juce::jmin (numFrames, (int) channels[0].size() - start);
    if (count <= 0)
        return;

    for (size_t c = 0; c < ports.size(); ++c)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (ports[c], (jack_nframes_t) numFrames));
        std::copy (in, in + count, channels[c].begin() + start);
    }
    // One time per cycle plus the offset dates each frame; the unsigned sum wraps as JACK's own
    // frame counter does.
    const auto cycleStart = jack_last_frame_time (client);
    for (int i = 0; i < count; ++i)
        frameTimes[(size_t) (start + i)] = cycleStart + (std::uint32_t) i;
    // Stored last, with release order: a reader that loads the new count also sees the samples and
    // times written above.
    framesCaptured.store (start + count, std::memory_order_release);
}

} // namespace test_support
