// A pad of the default pack pressed while the clock runs, on every quantise value of the toolbar:
// it starts on the next mark of the value's grid and plays from there what its first start played,
// sample for sample.
#include "tests/program/DefaultPackSession.h"

#include <numeric>

namespace default_pack_session
{

namespace default_pack_quantise_test
{
/** The toolbar's control for the pack's quantise, in beats, as its script sends it. */
constexpr const char* packQuantise = "fam(Session)[0x1].QuantizeValue";
constexpr int beatFrames = 24000;   // 120 BPM at 48 kHz
/** Marks every four beats fall on a block's first frame: a start there fades in as the clock's
    first start did, so the two are heard alike to the sample. */
constexpr std::int64_t alignedMark = 2 * beatFrames;
} // namespace default_pack_quantise_test

using namespace default_pack_quantise_test;

struct DefaultPackQuantise : DefaultPackSession
{
    void press (marlowfen_engine::Pad& pad)
    {
        pad.setState (true);
        pad.setState (false);
    }

    void renderTo (std::int64_t frame, Take& take)
    {
        if ((std::int64_t) take.size() < frame)
            render ((int) (frame - (std::int64_t) take.size()), take);
    }

    /** Sets the toolbar's quantise and waits until the session has taken it. */
    bool chooseQuantise (double beats)
    {
        skin().dispatchRealControl (packQuantise, beats);
        return test_support::runMessageLoopUntil ([&] { return session->getSamplePackQuantize() == beats; }, 20000);
    }
};

// The bass starts the clock alone, then stops and is pressed again under every quantise value,
// each time between two marks of its grid. A restart of a pad that had played began with the last
// samples its resampler held from that play: a click, and a start that seemed to come early.
TEST_F (DefaultPackQuantise, APressLandsOnTheNextMarkOfEachValueAndPlaysAsTheFirstStartDid)
{
    auto* bass = padNamed ("bass A");
    ASSERT_NE (bass, nullptr);
    Take take;
    press (*bass);
    render (block, take);
    ASSERT_TRUE (bass->isPlaying());
    renderTo (beatFrames, take);
    const Take first (take.begin(), take.begin() + beatFrames);
    ASSERT_GT (*std::max_element (first.begin(), first.end()), 0.05f) << "the bass is not heard";

    for (double beats : { 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0 })
    {
        SCOPED_TRACE ("quantise " + juce::String (beats).toStdString() + " beats");
        // Stopped on the grid, it fades out and is silent before the next press.
        press (*bass);
        for (int i = 0; i < 64 * beatFrames / block && bass->isPlaying(); ++i)
            render (block, take);
        ASSERT_FALSE (bass->isPlaying());
        ASSERT_TRUE (chooseQuantise (beats));

        const auto period = (std::int64_t) std::llround (beats * beatFrames);
        const auto spacing = std::lcm (period, alignedMark);
        const auto mark = ((std::int64_t) take.size() / spacing + 2) * spacing;
        // Pressed two fifths of a length after the mark before: well past the 10 ms in which a
        // mark just missed still counts, and a block or more before the next one.
        const auto pressAt = mark - period + period * 2 / 5;
        renderTo (pressAt, take);
        press (*bass);
        renderTo (mark + beatFrames, take);

        const auto early = std::find_if (take.begin() + pressAt, take.begin() + mark, [] (float s) { return std::abs (s) > 1.0e-9f; });
        EXPECT_EQ (early - take.begin(), mark) << "the bass is heard " << mark - (early - take.begin()) << " frames before its mark";
        float worst = 0.0f;
        for (int i = 0; i < beatFrames; ++i)
            worst = juce::jmax (worst, std::abs (take[(size_t) (mark + i)] - first[(size_t) i]));
        // Within -80 dB: the limiter's state is not quite the first start's; the held samples of
        // the last play were a hundred times louder.
        EXPECT_LT (worst, 1.0e-4f) << "the restart does not play what the first start played";
    }
}

} // namespace default_pack_session
