#include "engine/tempo/LinkWrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{

double phaseOfABlock (ableton_link_wrapper::LinkWrapper& wrapper)
{
    double tempo = 0.0, phase = 0.0;
    unsigned peers = 0;
    wrapper.onAudioBlock();
    wrapper.getSessionState (tempo, phase, peers);
    return phase;
}

// A block is heard only after the output's latency: the phase published for it is the phase
// peers play when it is heard, half a beat later at 120 BPM with 250 ms.
TEST (LinkOutputLatency, ThePhaseIsTheOneOfTheMomentTheBlockIsHeard)
{
    auto wrapper = ableton_link_wrapper::createLinkWrapper();
    wrapper->setQuantum (640.0);
    wrapper->forceBeat (100.0);
    const auto now = phaseOfABlock (*wrapper);
    wrapper->setOutputLatency (std::chrono::milliseconds (250));
    const auto heard = phaseOfABlock (*wrapper);
    EXPECT_NEAR (heard - now, 0.5, 0.05);

    // A tempo request reaches the blocks without a block committing anything: the first block
    // that finds Link's state free sees it.
    wrapper->requestTempo (90.0);
    double tempo = 0.0, phase = 0.0;
    unsigned peers = 0;
    for (int block = 0; block < 5000 && std::abs (tempo - 90.0) > 1.0e-3; ++block)
    {
        wrapper->onAudioBlock();
        wrapper->getSessionState (tempo, phase, peers);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    EXPECT_NEAR (tempo, 90.0, 1.0e-3);
}

} // namespace
