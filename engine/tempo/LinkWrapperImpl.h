#pragma once

#include "engine/tempo/LinkWrapper.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

namespace ableton
{
class Link;
}

namespace ableton_link_wrapper
{

/** LinkWrapper over one ableton::Link instance. Requests are committed to Link's application
    session state on the requesting thread: committing from the audio thread would wake Link's
    own thread from there. Link's callbacks reach the listeners through a gate that the
    destructor closes before Link is torn down, so a late callback finds nobody. */
class LinkWrapperImpl : public LinkWrapper
{
public:
    LinkWrapperImpl();
    ~LinkWrapperImpl() override;

    void onAudioBlock() override;
    void getSessionState (double& tempo, double& phase, unsigned& numPeers) override;
    void requestTempo (double bpm) override;
    void setEnabled (bool enabled) override;
    bool isEnabled() const override;
    void setQuantum (double beats) override;
    void requestBeat (double beat) override;
    void forceBeat (double beat) override;
    void setOutputLatency (std::chrono::microseconds latency) override;
    void addListener (Listener* listener) override;
    void removeListener (Listener* listener) override;

    static constexpr double initialTempo = 120.0;

private:
    std::atomic<double> quantum { 32.0 };

    // Guards the listener set and the open state of the gate; held while listeners are told.
    std::mutex gateLock;
    bool gateOpen = true;
    std::set<Listener*> listeners;

    std::unique_ptr<ableton::Link> link;

    std::atomic<std::int64_t> outputLatencyMicros { 0 };
    // Written and read by the audio thread only.
    unsigned outNumPeers = 0;
    double outTempo = 0.0, outPhase = 0.0;

    /** Link's thread. */
    void tellNumPeers (unsigned numPeers);
    void tellTempo (double bpm);
    template <typename Call>
    void tellListeners (Call&& call);
    /** Applies the change to Link's session state now, on the calling thread. */
    template <typename Change>
    void commit (Change&& change);
};

} // namespace ableton_link_wrapper
