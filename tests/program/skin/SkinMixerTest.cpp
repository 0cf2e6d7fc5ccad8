// The mixer strips as a performer plays them, by real pointer events on the real program and heard
// through its JACK output: a column's filter knob turned one way and the other, taken off by a
// double-click and turned back by hand.
#include "tests/program/skin/SkinProgram.h"
#include "tests/program/skin/SkinSound.h"

#include <functional>

namespace skin_mixer_test
{

using namespace skin_program;
using namespace skin_sound;

/** The Default pack's lead, at the head of the fourth column: two square waves, bright with
    harmonics above their pitch, in a loop of four beats. */
constexpr int leadColumn = 3, leadLoop = 4 * beatFrames;

/** The colour of the filter knob's arc. */
const juce::Colour filterArc (0xff4fa8d8);

/** A knob turns through its whole range in a drag of 250 pixels: this drag takes the filter most of
    the way to one side. */
constexpr int mostOfASide = 100;

/** Which side of its middle the filter knob shows lit: the arc runs from the top of the knob, the
    dry position, to the left for a low-pass and to the right for a high-pass. */
struct KnobSides
{
    explicit KnobSides (const juce::Image& picture)
    {
        const auto knob = at1280::filterKnobArea (leadColumn);
        left = countPixels (picture, knob.withWidth (knob.getWidth() / 2 - 2), filterArc);
        right = countPixels (picture, knob.withLeft (knob.getCentreX() + 2), filterArc);
    }

    static constexpr int lit = 8;
    bool lowPass() const { return left > lit && right == 0; }
    bool dry() const { return left == 0 && right == 0; }
    bool highPass() const { return right > lit && left == 0; }

    int left = 0, right = 0;
};

/** The program with the Default pack's lead playing, heard from the program's output. */
struct LeadPlaying
{
    LeadPlaying()
    {
        if (! screen.isShown() || ! defaultPackShown (screen) || ! program.isListening())
            return;
        const auto click = program.clickAt (at1280::pad (leadColumn, 0));
        heardFrom = program.waitForSound ([click] (const std::vector<float>& s) { return firstLouder (s, click, heard); });
    }

    /** How bright the lead sounds over two of its loops, from a loop after now: whatever the last
        gesture changed has reached the sound by then. -1 when the server stopped feeding the capture. */
    double brightnessHeardNext()
    {
        const auto from = program.now() + leadLoop;
        return program.waitFor (from + 2 * leadLoop) ? brightness (program.samples(), from, 2 * leadLoop) : -1.0;
    }

    /** Waits until the filter knob shows what the condition looks for, and answers what it shows;
        the picture is kept for a person to look at under the name. */
    template <typename Condition>
    KnobSides knobShowing (Condition&& condition, const juce::String& name)
    {
        const auto shown = screen.waitForPicture ([&] (const juce::Image& p) { return condition (KnobSides (p)); });
        keepForInspection (shown, name);
        return KnobSides (shown);
    }

    void dragKnobBy (int pixelsUp)
    {
        const auto knob = at1280::filterKnob (leadColumn);
        screen.drag (knob, knob.translated (0, -pixelsUp));
    }

    void doubleClickKnob()
    {
        const auto knob = at1280::filterKnob (leadColumn);
        screen.xdotool ("mousemove --sync " + juce::String (knob.x) + " " + juce::String (knob.y) + " click --repeat 2 --delay 60 1");
        screen.restPointer();
    }

    ProgramScreen screen { 1280, 800, HomeWithWindowSize::Packs::installedAtStart };
    HeardProgram program { screen };
    int heardFrom = -1;
};

} // namespace skin_mixer_test

using namespace skin_mixer_test;

// Turned down, a column's filter takes the high harmonics out of what the column plays; turned up, it
// takes the pitch out and leaves the harmonics; in the middle it leaves the sound as it was. The knob
// shows which side it is on, a double-click takes the filter off, and so does turning it back.
TEST (SkinMixer, AColumnsFilterKnobTurnedWithThePointerIsHeardAndTurnsBack)
{
    LeadPlaying show;
    ASSERT_GE (show.heardFrom, 0) << "the Default pack's lead was never heard";
    ASSERT_TRUE (show.knobShowing (std::mem_fn (&KnobSides::dry), "filter-dry-1280x800").dry()) << "the filter knob is lit before it was turned";
    const auto dry = show.brightnessHeardNext();
    ASSERT_GT (dry, 0.0) << "the lead went silent";

    show.dragKnobBy (-mostOfASide);
    const auto lowPassShown = show.knobShowing (std::mem_fn (&KnobSides::lowPass), "filter-low-pass-1280x800");
    EXPECT_TRUE (lowPassShown.lowPass()) << "the knob turned down lights " << lowPassShown.left << " pixels left and " << lowPassShown.right << " right";
    const auto lowPassed = show.brightnessHeardNext();
    EXPECT_LT (lowPassed, dry * 0.5) << "the filter turned down left the lead as bright as " << lowPassed << " of " << dry;
    EXPECT_GT (rms (show.program.samples(), show.program.now() - leadLoop, leadLoop), heard) << "the low-pass silenced the lead";

    show.doubleClickKnob();
    EXPECT_TRUE (show.knobShowing (std::mem_fn (&KnobSides::dry), "filter-reset-1280x800").dry()) << "a double-click left the knob turned";
    const auto reset = show.brightnessHeardNext();
    EXPECT_NEAR (reset, dry, dry * 0.2) << "a double-click did not give the dry lead back";

    show.dragKnobBy (mostOfASide);
    const auto highPassShown = show.knobShowing (std::mem_fn (&KnobSides::highPass), "filter-high-pass-1280x800");
    EXPECT_TRUE (highPassShown.highPass()) << "the knob turned up lights " << highPassShown.left << " pixels left and " << highPassShown.right << " right";
    const auto highPassed = show.brightnessHeardNext();
    EXPECT_GT (highPassed, dry * 1.25) << "the filter turned up left the lead as dull as " << highPassed << " of " << dry;

    show.dragKnobBy (-mostOfASide);
    EXPECT_TRUE (show.knobShowing (std::mem_fn (&KnobSides::dry), "filter-turned-back-1280x800").dry()) << "the knob turned back stays lit";
    const auto turnedBack = show.brightnessHeardNext();
    EXPECT_NEAR (turnedBack, dry, dry * 0.2) << "the knob turned back by hand did not give the dry lead back";
}

// The filter is part of the pack: left turned down when the program quits, it is turned down when
// the program starts again, on the knob and in what the lead plays.
TEST (SkinMixer, AColumnsFilterLeftTurnedIsKeptWithThePackAcrossARestart)
{
    LeadPlaying show;
    ASSERT_GE (show.heardFrom, 0) << "the Default pack's lead was never heard";
    const auto dry = show.brightnessHeardNext();
    ASSERT_GT (dry, 0.0) << "the lead went silent";
    show.dragKnobBy (-mostOfASide);
    ASSERT_TRUE (show.knobShowing (std::mem_fn (&KnobSides::lowPass), "filter-before-restart-1280x800").lowPass())
        << "the knob turned down does not show it";
    const auto lowPassed = show.brightnessHeardNext();
    ASSERT_LT (lowPassed, dry * 0.5) << "the filter turned down left the lead as bright as " << lowPassed << " of " << dry;

    ASSERT_TRUE (show.screen.startAgain()) << "the program did not start again";
    ASSERT_TRUE (defaultPackShown (show.screen));
    const auto kept = show.knobShowing (std::mem_fn (&KnobSides::lowPass), "filter-after-restart-1280x800");
    EXPECT_TRUE (kept.lowPass()) << "started again, the knob lights " << kept.left << " pixels left and " << kept.right << " right";

    // The new program is a new client of the server: it is heard from a new capture.
    HeardProgram again { show.screen };
    ASSERT_TRUE (again.isListening()) << "the program started again has no output on the server";
    const auto click = again.clickAt (at1280::pad (leadColumn, 0));
    ASSERT_GE (again.waitForSound ([click] (const std::vector<float>& s) { return firstLouder (s, click, heard); }), 0)
        << "the lead was never heard after the restart";
    const auto from = again.now() + leadLoop;
    ASSERT_TRUE (again.waitFor (from + 2 * leadLoop)) << "the server stopped feeding the capture";
    const auto afterRestart = brightness (again.samples(), from, 2 * leadLoop);
    EXPECT_NEAR (afterRestart, lowPassed, lowPassed * 0.2) << "started again, the lead sounds unlike the filter left turned: "
                                                           << afterRestart << " against " << lowPassed << " (dry " << dry << ")";
}
