#pragma once

#include <memory>

namespace ableton_link_wrapper
{

/** The session's view of Ableton Link: per-block tempo, phase and peer count, and tempo and beat
    requests that any thread may leave for the next audio block. Link starts disabled. */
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

    /** Applies the pending requests to Link's timeline and publishes tempo, phase and peers.
        Audio thread. */
    virtual void onAudioBlock() = 0;
    /** What the last onAudioBlock published. Audio thread. */
    virtual void getSessionState (double& tempo, double& phase, unsigned& numPeers) = 0;
    /** Any thread; applied by the next audio block, the last of several requests winning. */
    virtual void requestTempo (double bpm) = 0;
    virtual void setEnabled (bool enabled) = 0;
    /** Any thread. */
    virtual bool isEnabled() const = 0;
    /** The quantum in beats for phase and beat requests; the session uses 640. */
    virtual void setQuantum (double beats) = 0;
    /** Any thread: asks for the beat now, shifted to match the session's phase when there are peers. */
    virtual void requestBeat (double beat) = 0;
    /** Any thread: forces the beat now, whatever the peers say. */
    virtual void forceBeat (double beat) = 0;
    virtual void addListener (Listener* listener) = 0;
    virtual void removeListener (Listener* listener) = 0;
};

/** The program's Link wrapper, at 120 BPM, disabled. */
std::unique_ptr<LinkWrapper> createLinkWrapper();

} // namespace ableton_link_wrapper
