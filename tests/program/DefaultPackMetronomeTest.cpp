// The metronome as the session's command switches it on over the program's pack: one click a
// beat, each at the click's own level.
#include "engine/tempo/MetronomeClicks.h"
#include "tests/program/DefaultPackSession.h"

#include <algorithm>

namespace default_pack_session
{

TEST_F (DefaultPackSession, TheMetronomeClicksOnceABeatAtItsOwnLevel)
{
    // A tapped tempo of no whole number of milliseconds a beat: it clicked every quarter beat.
    session->getBeatDeviceController()->setBpm (99.97);
    session->setMetronomeEnabled (true);
    ASSERT_TRUE (session->isMetronomeEnabled());
    Take take;
    render ((int) (8 * rate * 60.0 / 99.97), take);
    session->setMetronomeEnabled (false);

    const auto onsets = onsetsOf (take, 0.01f, (int) (0.1 * rate));
    ASSERT_GE (onsets.size(), 7u);
    const double beat = rate * 60.0 / 99.97;
    for (size_t i = 1; i < onsets.size(); ++i)
        EXPECT_NEAR (onsets[i] - onsets[i - 1], beat, 1.0) << "click " << i;

    // Nothing else plays: the loudest sample is the loudest click's, which the limiter leaves alone.
    const auto loudest = std::abs (*std::max_element (take.begin(), take.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    EXPECT_GT (loudest, 0.1f);
    EXPECT_LE (loudest, marlowfen_engine::MetronomeClicks::peakLevel + 0.01f);
}

} // namespace default_pack_session
