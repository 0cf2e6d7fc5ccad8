// A loop that plays keeps its place on the clock, sample for sample, whatever other pads do beside it.
#include "tests/program/DefaultPackSession.h"

namespace default_pack_session
{

namespace default_pack_phase_test
{
/** The kick's place in its clip after every block: the kick starts, and after two beats the other
    pads start, play for two bars and stop. */
std::vector<double> kickPlaces (DefaultPackSession& fixture, const std::vector<marlowfen_engine::Pad*>& others,
                                const std::function<void (int, Take&)>& render, marlowfen_engine::Pad& kick)
{
    std::vector<double> places;
    Take take;
    auto* kickProcessor = static_cast<marlowfen_engine::PadAudioProcessor*> (kick.getAudioProcessor());
    kick.setPlaying (true);
    const auto step = [&] (int blocks) {
        for (int i = 0; i < blocks; ++i)
        {
            render (block, take);
            places.push_back (kickProcessor->getPositionMs());
        }
    };
    step (750);
    for (auto* pad : others)
        pad->setPlaying (true);
    step (1500);
    for (auto* pad : others)
        pad->setPlaying (false);
    step (750);
    juce::ignoreUnused (fixture);
    return places;
}
} // namespace default_pack_phase_test

TEST_F (DefaultPackSession, ARunningLoopKeepsItsPlaceWhenOthersStartAndStop)
{
    const auto render = [this] (int frames, Take& take) { this->render (frames, take); };
    auto alone = default_pack_phase_test::kickPlaces (*this, {}, render, *padNamed ("kick"));

    for (const int count : { 1, 4, 15 })
    {
        SCOPED_TRACE (juce::String (count) + " other pads");
        restartSession();
        std::vector<marlowfen_engine::Pad*> others;
        for (auto* pad : loadedPads())
            if (pad != padNamed ("kick") && (int) others.size() < count)
                others.push_back (pad);
        const auto beside = default_pack_phase_test::kickPlaces (*this, others, render, *padNamed ("kick"));
        ASSERT_EQ (beside.size(), alone.size());
        for (size_t i = 0; i < alone.size(); ++i)
            ASSERT_DOUBLE_EQ (beside[i], alone[i]) << "block " << i;
    }
}

} // namespace default_pack_session
