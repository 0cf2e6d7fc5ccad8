#include "engine/tempo/LinkWrapperImpl.h"

#include <ableton/Link.hpp>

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
    link.reset();
}

void LinkWrapperImpl::onAudioBlock()
{
    auto state = link->captureAudioSessionState();
    const auto now = link->clock().micros();
    const auto q = quantum.load (std::memory_order_relaxed);

    if (bool expected = true; requestBeatFlag.compare_exchange_strong (expected, false))
        state.requestBeatAtTime (requestedBeat.load(), now, q);
    if (bool expected = true; forceBeatFlag.compare_exchange_strong (expected, false))
        state.forceBeatAtTime (requestedBeat.load(), now, q);
    if (bool expected = true; tempoRequestFlag.compare_exchange_strong (expected, false))
        state.setTempo (requestedTempo.load(), now);

    link->commitAudioSessionState (state);

    outTempo = state.tempo();
    outPhase = state.phaseAtTime (link->clock().micros(), q);
    outNumPeers = (unsigned) link->numPeers();
}

void LinkWrapperImpl::getSessionState (double& tempo, double& phase, unsigned& numPeers)
{
    tempo = outTempo;
    phase = outPhase;
    numPeers = outNumPeers;
}

// The value is stored before the flag is raised (both sequentially consistent), so the audio
// thread that takes the flag reads this value or a later one. Link clamps tempi to its range but
// would carry a NaN into the session's timeline and to every peer.
void LinkWrapperImpl::requestTempo (double bpm)
{
    if (! std::isfinite (bpm))
        return;
    requestedTempo.exchange (bpm);
    tempoRequestFlag.store (true);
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
    requestedBeat.store (beat);
    requestBeatFlag.store (true);
}

void LinkWrapperImpl::forceBeat (double beat)
{
    requestedBeat.store (beat);
    forceBeatFlag.store (true);
}

void LinkWrapperImpl::addListener (Listener* listener)
{
    const std::lock_guard<std::mutex> lock (gateLock);
    listeners.insert (listener);
}

void LinkWrapperImpl::removeListener (Listener* listener)
{
    const std::lock_guard<std::mutex> lock (gateLock);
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
