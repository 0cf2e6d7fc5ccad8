/*
 * Runs an ableton::Link instance along three paths. The audio thread captures Link's timeline once
 * per block and keeps tempo, phase and peer count in plain members, which getSessionState copies
 * out. Tempo and beat requests go through commit into the application session state, and Link's
 * callbacks go through tellListeners under gateLock. Quantum and output latency cross threads as
 * relaxed atomics, since each is a lone value that guards no other data.
 */
#include "engine/tempo/LinkWrapperImpl.h"

#include <ableton/Link.hpp>

#include <algorithm>
#include <cmath>

namespace ableton_link_wrapper
{

std::unique_ptr<LinkWrapper> createLinkWrapper()
{
    return std::make_unique<LinkWrapperImpl>();
}

LinkWrapperImpl::LinkWrapperImpl()
    : link (std::make_unique<ableton::Link> (initialTempo))
{
    link->setNumPeersCallback ([this] (std::size_t numPeers) { tellNumPeers ((unsigned) numPeers); });
    link->setTempoCallback ([this] (double bpm) { tellTempo (bpm); });
}

LinkWrapperImpl::~LinkWrapperImpl()
{
    {
        // Waits for a callback in progress; any later one finds the gate closed.
        const std::lock_guard<std::mutex> lock (gateLock);
        gateOpen = false;
        listeners.clear();
    }
    // Outside the lock: a callback may be waiting for gateLock, and Link could not finish its
    // teardown while this thread held it.
    link.reset();
}

void LinkWrapperImpl::onAudioBlock()
{
    const auto state = link->captureAudioSessionState();
    // At 120 BPM a latency of 10 ms puts the phase 0.02 beats ahead of the present one.
    const auto heard = link->clock().micros() + std::chrono::microseconds (outputLatencyMicros.load (std::memory_order_relaxed));
    outTempo = state.tempo();
    outPhase = state.phaseAtTime (heard, quantum.load (std::memory_order_relaxed));
    outNumPeers = (unsigned) link->numPeers();
}

template <typename Change>
void LinkWrapperImpl::commit (Change&& change)
{
    // Starts from a fresh capture, so the commit carries the current timeline with just this
    // change applied.
    auto state = link->captureAppSessionState();
    change (state, link->clock().micros(), quantum.load (std::memory_order_relaxed));
    link->commitAppSessionState (state);
}

void LinkWrapperImpl::getSessionState (double& tempo, double& phase, unsigned& numPeers)
{
    tempo = outTempo;
    phase = outPhase;
    numPeers = outNumPeers;
}

// Link clamps tempi to its range but would carry a NaN into the session's timeline and to every peer.
void LinkWrapperImpl::requestTempo (double bpm)
{
    if (! std::isfinite (bpm))
        return;
    commit ([bpm] (ableton::Link::SessionState& state, std::chrono::microseconds now, double) { state.setTempo (bpm, now); });
}

void LinkWrapperImpl::setEnabled (bool enabled)
{
    link->enable (enabled);
}

bool LinkWrapperImpl::isEnabled() const
{
    return link->isEnabled();
}

void LinkWrapperImpl::setQuantum (double beats)
{
    quantum.store (beats, std::memory_order_relaxed);
}

void LinkWrapperImpl::requestBeat (double beat)
{
    commit ([beat] (ableton::Link::SessionState& state, std::chrono::microseconds now, double q) {
        state.requestBeatAtTime (beat, now, q);
    });
}

void LinkWrapperImpl::forceBeat (double beat)
{
    commit ([beat] (ableton::Link::SessionState& state, std::chrono::microseconds now, double q) {
        state.forceBeatAtTime (beat, now, q);
    });
}

void LinkWrapperImpl::setOutputLatency (std::chrono::microseconds latency)
{
    // A negative latency is stored as 0, so the phase is not read for a moment already past.
    outputLatencyMicros.store (std::max<std::int64_t> (0, latency.count()), std::memory_order_relaxed);
}

void LinkWrapperImpl::addListener (Listener* listener)
{
    const std::lock_guard<std::mutex> lock (gateLock);
    listeners.insert (listener);
}

void LinkWrapperImpl::removeListener (Listener* listener)
{
    const std::lock_guard<std::mutex> lock (gateLock);
    // Waits while listeners are being told, so once this returns the listener gets no further
    // call. An unknown listener is ignored.
    listeners.erase (listener);
}

template <typename Call>
void LinkWrapperImpl::tellListeners (Call&& call)
{
    const std::lock_guard<std::mutex> lock (gateLock);
    if (! gateOpen)
        return;
    for (auto* listener : listeners)
        call (*listener);
}

void LinkWrapperImpl::tellNumPeers (unsigned numPeers)
{
    tellListeners ([numPeers] (Listener& l) { l.linkNumPeersChanged (numPeers); });
}

void LinkWrapperImpl::tellTempo (double bpm)
{
    tellListeners ([bpm] (Listener& l) { l.linkTempoChanged (bpm); });
}

} // namespace ableton_link_wrapper
