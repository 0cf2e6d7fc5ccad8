#pragma once

#include <chrono>
#include <memory>

namespace ableton_link_wrapper
{

/** The session's view of Ableton Link: per-block tempo, phase and peer count, and tempo and beat
    requests, which the requesting thread (never the audio thread) commits, so that the audio
    thread only reads Link's timeline. Link starts disabled. */
class LinkWrapper
{
public:
    /** Told by Link's own thread of changes in the session; never after the wrapper's
        destructor has started. Listeners must not add or remove listeners from these calls. */
    class Listener
    {
    public:
        virtual void linkNumPeersChanged (unsigned numPeers) = 0;
        virtual void linkTempoChanged (double bpm) = 0;

    protected:
        ~Listener() = default;
    };

    /** Message thread. */
    virtual ~LinkWrapper() = default;

    /** Reads Link's timeline and publishes tempo, phase (at the time the block is heard) and
        peers. Audio thread. */
    virtual void onAudioBlock() = 0;
    /** What the last onAudioBlock published. Audio thread. */
    virtual void getSessionState (double& tempo, double& phase, unsigned& numPeers) = 0;
    /** Any thread but the audio thread; the next audio block sees it. */
    virtual void requestTempo (double bpm) = 0;
    virtual void setEnabled (bool enabled) = 0;
    /** Any thread. */
    virtual bool isEnabled() const = 0;
    /** The quantum in beats for phase and beat requests; the session uses 640. */
    virtual void setQuantum (double beats) = 0;
    /** Any thread but the audio thread: asks for the beat now, shifted to match the session's
        phase when there are peers. */
    virtual void requestBeat (double beat) = 0;
    /** Any thread but the audio thread: forces the beat now, whatever the peers say. */
    virtual void forceBeat (double beat) = 0;
    /** Any thread: how long after a block is rendered its audio is heard (the output limiter's
        look-ahead and the device's own latency); the published phase is the one peers play then. */
    virtual void setOutputLatency (std::chrono::microseconds latency) = 0;
    virtual void addListener (Listener* listener) = 0;
    virtual void removeListener (Listener* listener) = 0;
};

/** The program's Link wrapper, at 120 BPM, disabled. */
std::unique_ptr<LinkWrapper> createLinkWrapper();

} // namespace ableton_link_wrapper
