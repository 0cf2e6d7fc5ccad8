#include "RenderTreeFixture.h"

#include "tests/support/BuildPaths.h"
#include "video/core/SyncClock.h"
#include "video/core/ShaderText.h"
#include "video/core/SyncISF.h"
#include "video/media/ShaderTrial.h"
#include "video/sources/MixerPlane.h"
#include "video/sources/PictureControlVariant.h"
#include "video/sources/Source.h"
#include "video/sources/SourceKinds.h"
#include "video/sources/SourceShader.h"

#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreResource.h>
#include <OGRE/OgreUnifiedHighLevelGpuProgram.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace video_test
{
namespace sampler_core_render_tree_test
{

const juce::String red = "/pictures/ff0000ff.png", green = "/pictures/00ff00ff.png", blue = "/pictures/0000ffff.png";
const juce::Colour redColour (255, 0, 0), greenColour (0, 255, 0), blueColour (0, 0, 255), black (0, 0, 0);

TEST_F (RenderTreeTest, APlayingPadShowsInBothOutputsAndLeavesWhenItStops)
{
    start();
    expectShown (black);
    loadSlot (0, red);
    expectShown (black); // loaded, not playing
    setActive (0, 0, true);
    expectShown (redColour);
    setActive (0, 0, false);
    expectShown (black);
}

TEST_F (RenderTreeTest, APadStartedBeforeItsPictureCameShowsItWhenItComes)
{
    start();
    setActive (0, 0, true);
    expectShown (black);
    loadSlot (0, red);
    expectShown (redColour);
}

TEST_F (RenderTreeTest, ColumnsStackWithATopAndFollowAlphaMuteAndMaster)
{
    start();
    loadSlot (0, red);                                   // column A
    loadSlot (video::SlotGrid::slotOf (1, 3), green);    // column B, row 3
    setActive (0, 0, true);
    setActive (1, 3, true);
    expectShown (redColour);
    post (0, Cmd::SetAlpha, 0.0);
    expectShown (greenColour);
    post (0, Cmd::SetAlpha, 1.0);
    post (0, Cmd::SetColumnMuted, true);
    expectShown (greenColour);
    post (0, Cmd::SetColumnMuted, false);
    expectShown (redColour); // the remembered alpha comes back with the unmuting
    post (-1, Cmd::SetAlpha, 0.5);
    expectShown (juce::Colour (128, 0, 0));
    EXPECT_DOUBLE_EQ (0.5, tree->getMasterAlpha());
    post (2, Cmd::SetAlpha, 0.25); // a column's alpha leaves the master's alone
    settle();
    EXPECT_DOUBLE_EQ (0.5, tree->getMasterAlpha());
}

TEST_F (RenderTreeTest, AColumnKeepsShowingItsOtherPlayingPad)
{
    start();
    loadSlot (0, red);
    loadSlot (1, blue);
    setActive (0, 0, true);
    setActive (0, 1, true);
    settle();
    setActive (0, 1, false);
    expectShown (redColour);
    setActive (0, 0, false);
    expectShown (black);
}

TEST_F (RenderTreeTest, LoadsReplaceEmptyOrRefuseWhatTheSlotShows)
{
    start();
    loadSlot (0, red);
    setActive (0, 0, true);
    expectShown (redColour);
    loadSlot (0, blue); // a new picture while the pad plays
    expectShown (blueColour);
    EXPECT_FALSE (core->loadSlot (0, "/pictures/not-a-colour.png", this, false, false));
    expectShown (black); // what cannot be opened leaves the slot blank
    loadSlot (0, {});
    expectShown (black);
    loadSlot (0, green);
    expectShown (greenColour);
    core->stop();
    EXPECT_EQ (0, ColourSource::alive.load()); // every source, blank ones too, went with the renderer
}

TEST_F (RenderTreeTest, AChromaKeyMakesItsColourTransparent)
{
    start();
    loadSlot (0, green);
    loadSlot (video::SlotGrid::slotOf (1, 0), blue);
    setActive (0, 0, true);
    setActive (1, 0, true);
    expectShown (greenColour);
    post (-1, Cmd::SetColumnChromaKey + 0, {}, (juce::int64) 0xff00ff00, 0.1, 0.2); // green keyed out of A
    expectShown (blueColour);
    post (-1, Cmd::SetColumnChromaKey + 0, {}, 0, 0.1, 0.2);                          // keying off
    expectShown (greenColour);
    post (-1, Cmd::SetColumnTransform + 0, 0.5, 0.5, 0.5); // zoom 1, centred: the picture as it was
    expectShown (greenColour);
}

TEST_F (RenderTreeTest, AKeyHoldsWhileAnotherColumnsColourComesAndGoes)
{
    // Each change of B's colour controls runs the mix with colour code or without it, and each
    // such program must have A's key colour: without it A's green would not be keyed out.
    start();
    playColumnsAAndB (green, blue);
    post (-1, Cmd::SetColumnChromaKey + 0, {}, (juce::int64) 0xff00ff00, 0.1, 0.2);
    expectShown (blueColour);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        post (-1, Cmd::SetColumnColour + 1, 0.5, 0.25, 0.5, 0.5); // B darkened to black
        expectShown (black);
        post (-1, Cmd::SetColumnColour + 1, 0.5, 0.5, 0.5, 0.5); // B as it is
        expectShown (blueColour);
    }
    // A mix with no keys in between keeps none of their values; coming back must bring the key.
    post (-1, Cmd::SetMixerShader, juce::String ("zentrova_fx_identity/"));
    settle();
    post (-1, Cmd::SetMixerShader, juce::String ("zentrova_sampler_transition_layered/"));
    expectShown (blueColour);
    post (-1, Cmd::SetColumnChromaKey + 0, {}, 0, 0.1, 0.2);
    expectShown (greenColour);
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.25, 0.5, 0.5); // A darkened, on top
    expectShown (black);
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.5, 0.5, 0.5);
    expectShown (greenColour);
}

/** Counts the loads (compiles) of the programs it listens to; they happen on the render thread. */
struct CompileCounter : Ogre::Resource::Listener
{
    void loadingComplete (Ogre::Resource*) override { compiles.fetch_add (1); }
    std::atomic<int> compiles { 0 };
};

const char* const transitions[] = { "layered", "screen", "layered_inv", "stripes", "fixed_stripes", "add", "multiply" };

namespace modes = video::shader_text::blend_modes;

/** Whether the transition blends each column by its mode, with a variant for each set of modes
    without keys and colours; the others read none. */
bool blendsByModes (const std::string& transition)
{
    return transition == "layered" || transition == "layered_inv";
}

std::string transitionVariant (const char* transition, bool keys, bool colours, int inputs, int blendModes, bool placed = false)
{
    return std::string ("zentrova_sampler_transition_") + transition
           + video::shader_text::mixerVariantName (keys, colours, inputs, blendModes, placed).toStdString();
}

/** Every variant of every transition of the list, and the picture control's. */
std::vector<std::string> everyVariant()
{
    auto names = video::picture_control_variant::allVariants();
    for (const char* transition : transitions)
        for (bool keys : { true, false })
            for (bool colours : { true, false })
                for (int inputs : { 8, 4, 2, 1 })
                    for (int blends = modes::all; blends >= modes::none; --blends)
                        if ((blendsByModes (transition) && ! keys && ! colours) || blends == modes::all || blends == modes::none)
                        {
                            names.push_back (transitionVariant (transition, keys, colours, inputs, blends));
                            if (! keys && ! colours)
                                names.push_back (transitionVariant (transition, keys, colours, inputs, blends, true));
                        }
    return names;
}

/** What the tree's warm-up draws for the mix in use. */
std::vector<std::string> variantsToWarmUp (video::Core& core, video::SamplerCoreRenderTree& tree)
{
    core.lock();
    auto names = tree.getMixerPlane()->variantsToWarmUp();
    core.unlock (false);
    return names;
}

/** The GLSL programs the named variants delegate to, each told to the counter. */
class VariantPrograms
{
public:
    VariantPrograms (video::Core& renderer, const std::vector<std::string>& variantNames) : core (renderer), names (variantNames)
    {
        core.lock(); // Ogre's objects belong to the render thread, idle while the render lock is held
        for (const auto& name : names)
        {
            auto* unified = dynamic_cast<Ogre::UnifiedHighLevelGpuProgram*> (
                Ogre::HighLevelGpuProgramManager::getSingleton().getByName (name, "Popular").get());
            programs.push_back (unified != nullptr ? unified->_getDelegate() : nullptr);
        }
        for (auto& program : programs)
            if (program != nullptr)
                program->addListener (&counter);
        core.unlock (false);
    }

    ~VariantPrograms()
    {
        core.lock();
        for (auto& program : programs)
            if (program != nullptr)
                program->removeListener (&counter);
        core.unlock (false);
    }

    int size() const { return (int) programs.size(); }
    int compiles() const { return counter.compiles.load(); }

    /** The variants whose program is not loaded yet; "(none)" stands after one without a GLSL program. */
    juce::StringArray unloaded() const { return withLoaded (false); }
    /** The variants whose program is loaded, sorted. */
    juce::StringArray loaded() const
    {
        auto found = withLoaded (true);
        found.sort (false);
        return found;
    }

private:
    juce::StringArray withLoaded (bool isLoaded) const
    {
        juce::StringArray found;
        core.lock();
        for (size_t i = 0; i < programs.size(); ++i)
            if ((programs[i] != nullptr && programs[i]->isLoaded()) == isLoaded)
                found.add (names[i] + (programs[i] == nullptr ? " (none)" : ""));
        core.unlock (false);
        return found;
    }

    video::Core& core;
    const std::vector<std::string> names;
    std::vector<Ogre::GpuProgramPtr> programs;
    CompileCounter counter;
};

TEST_F (RenderTreeTest, TheWarmUpCompilesWhatIsOneChangeAwayAndNoMoreAndAfterItOneChangeCompilesNothing)
{
    // A mix's variant compiled by the pass that first needs it costs that pass a fifth of a
    // second and more on a software renderer, and each one compiled stays in the program's
    // memory. Before the first pad plays the warm-up draws what one change can pick: any
    // transition (reading every column, wherever it lies), the layered mix with a key, a colour,
    // the pictures in place, pads in more columns, or in all of them in place, and the output's
    // colours and corners. A blend mode set while a pad plays is drawn by the full variant.
    start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return core->isWarm(); }, 600000));
    playColumnsAAndB (green, blue);

    const VariantPrograms variants (*core, everyVariant());
    juce::StringArray oneChangeAway;
    for (const char* transition : transitions)
        oneChangeAway.add (transitionVariant (transition, false, false, 8, modes::none));
    oneChangeAway.add (transitionVariant ("layered", false, false, 1, modes::none)); // in use, nothing playing
    for (const auto& next : { transitionVariant ("layered", true, false, 1, modes::none), transitionVariant ("layered", false, true, 1, modes::none),
                              transitionVariant ("layered", false, false, 1, modes::none, true) })
        oneChangeAway.add (next);
    for (const int more : { 2, 4, 8 })
        oneChangeAway.addIfNotAlreadyThere (transitionVariant ("layered", false, false, more, modes::none));
    oneChangeAway.add (transitionVariant ("layered", false, false, 8, modes::none, true));
    oneChangeAway.add (transitionVariant ("layered", true, true, 8, modes::all)); // drawn for two changes at once
    for (const auto& name : video::picture_control_variant::allVariants())
        oneChangeAway.add (name);
    oneChangeAway.sort (false);
    EXPECT_EQ (oneChangeAway, variants.loaded());

    // Each change below is one away from the picture the warm-up started from, and undone after.
    for (const char* transition : transitions)
        post (-1, Cmd::SetMixerShader, juce::String ("zentrova_sampler_transition_") + transition + "/");
    post (-1, Cmd::SetMixerShader, juce::String ("zentrova_sampler_transition_layered/"));
    expectShown (greenColour); // layered: A on top
    post (-1, Cmd::SetColumnChromaKey + 0, {}, (juce::int64) 0xff00ff00, 0.1, 0.2); // a key
    expectShown (blueColour);
    post (-1, Cmd::SetColumnChromaKey + 0, {}, 0, 0.1, 0.2);
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.25, 0.5, 0.5); // a colour: A darkened to black
    expectShown (black);
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.5, 0.5, 0.5);
    loadSlot (video::SlotGrid::slotOf (5, 0), red); // eight inputs: F under A and B
    setActive (5, 0, true);
    expectShown (greenColour);
    setActive (5, 0, false);
    post (-1, Cmd::SetColumnBlendMode, 0, 1); // a blend mode: A added to B
    expectShown (juce::Colour (0, 255, 255));
    post (-1, Cmd::SetColumnBlendMode, 0, 0);
    post (-1, Cmd::SetBrightness, 0.375); // the output's colours,
    post (-1, Cmd::SetPerspectiveX + 1, 0.75); // its corners,
    post (-1, Cmd::SetBrightness, 0.5);        // and its corners alone
    settle();
    EXPECT_EQ (0, variants.compiles());
}

/** The program the mixer draws its mix with now. */
std::string mixerProgram (video::Core& core, video::SamplerCoreRenderTree& tree)
{
    core.lock();
    auto name = tree.getMixerPlane()->getPass()->getFragmentProgramName();
    core.unlock (false);
    return name;
}

TEST_F (RenderTreeTest, APadStartingInAColumnWithABlendModeFindsItsVariantReadyWithTheModesOfTheColumnsThatShowAlone)
{
    // A set prepared before the first pad: A adds, D screens. Nothing shows, so no mode is in the
    // mix; the warm-up readies it with the modes a pad starting in those columns brings in, and
    // A's pad, started over B's, is added to it without a compile, the mix compiled with the add
    // alone: D, which shows nothing, costs every pixel nothing.
    start();
    post (-1, Cmd::SetColumnBlendMode, 0, 1);
    post (-1, Cmd::SetColumnBlendMode, 3, 3);
    settle();
    const VariantPrograms starting (*core, { transitionVariant ("layered", false, false, 1, modes::add),
                                             transitionVariant ("layered", false, false, 2, modes::add),
                                             transitionVariant ("layered", false, false, 4, modes::add | modes::screen) });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return starting.unloaded().isEmpty(); }, 600000))
        << starting.unloaded().joinIntoString (", ");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return core->isWarm(); }, 600000));

    const VariantPrograms variants (*core, everyVariant());
    playColumnsAAndB (green, blue);
    expectShown (juce::Colour (0, 255, 255));
    EXPECT_EQ (0, variants.compiles());
    const auto drawn = mixerProgram (*core, *tree);
    EXPECT_TRUE (drawn == transitionVariant ("layered", false, false, 2, modes::add)
                 || drawn == transitionVariant ("layered", false, false, 2, modes::add, true))
        << drawn;
}

TEST_F (RenderTreeTest, AVariantTwoChangesAwayIsDrawnAsTheFullMixWithoutACompileUntilTheWarmUpHasDrawnIt)
{
    // A pad that needs a variant nobody compiled would hold the output a fifth of a second while
    // the pass compiles it. The full variant, readied at the start, draws the same picture until
    // the next moment nothing plays, when the warm-up draws the variant itself and what is next
    // to it; the mix then goes over to its own variant.
    start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return core->isWarm(); }, 600000));
    loadSlot (0, green);
    setActive (0, 0, true); // column A alone: the variant the warm-up started from
    const VariantPrograms variants (*core, everyVariant());
    const juce::int64 magenta = 0xffff00ff;
    post (-1, Cmd::SetColumnChromaKey + 0, {}, magenta, 0.1, 0.2); // A keyed where it is magenta: nowhere
    expectShown (greenColour);
    EXPECT_EQ (transitionVariant ("layered", true, false, 1, modes::none), mixerProgram (*core, *tree));
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.25, 0.5, 0.5); // and A darkened: a key and a colour
    expectShown (black);
    EXPECT_EQ (transitionVariant ("layered", true, true, 8, modes::all), mixerProgram (*core, *tree));
    EXPECT_EQ (0, variants.compiles()) << "no pass compiled while the pad played";
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.5, 0.5, 0.5); // A as it is: one change away again
    expectShown (greenColour);
    EXPECT_EQ (transitionVariant ("layered", true, false, 1, modes::none), mixerProgram (*core, *tree));
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.25, 0.5, 0.5);
    expectShown (black);

    setActive (0, 0, false);
    const auto ownVariant = transitionVariant ("layered", true, true, 1, modes::none);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return mixerProgram (*core, *tree) == ownVariant; }, 600000))
        << mixerProgram (*core, *tree);
    std::vector<std::string> nextToIt;
    for (const char* transition : transitions)
        nextToIt.push_back (transitionVariant (transition, true, true, 8, modes::none));
    for (const auto& next : { transitionVariant ("layered", false, true, 1, modes::none), transitionVariant ("layered", true, false, 1, modes::none),
                              transitionVariant ("layered", true, true, 2, modes::none), transitionVariant ("layered", true, true, 4, modes::none) })
        nextToIt.push_back (next);
    const VariantPrograms next (*core, nextToIt);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return next.unloaded().isEmpty(); }, 600000)) << next.unloaded().joinIntoString (", ");
    EXPECT_EQ (juce::StringArray(), next.unloaded());

    const int compiledBefore = variants.compiles();
    setActive (0, 0, true);
    expectShown (black);
    post (-1, Cmd::SetMixerShader, juce::String ("zentrova_sampler_transition_multiply/")); // A darkened, alone
    expectShown (black);
    post (-1, Cmd::SetMixerShader, juce::String ("zentrova_sampler_transition_layered/"));
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.5, 0.5, 0.5); // A as it is, its key keying nothing
    expectShown (greenColour);
    EXPECT_EQ (compiledBefore, variants.compiles());
}

TEST_F (RenderTreeTest, TheWarmUpWaitsWhileAPadPlaysAndGoesOnOnceNothingPlays)
{
    // Each variant the warm-up draws holds the render thread for as long as a compile: a pad
    // playing from the renderer's first passes (started before its picture is installed) keeps
    // its pace, and the warm-up waits.
    start ({ nullptr, nullptr }, {}, [this] {
        loadSlot (0, red);
        setActive (0, 0, true);
    });
    expectShown (redColour);
    const VariantPrograms variants (*core, variantsToWarmUp (*core, *tree));
    const int unloadedWhilePlaying = variants.unloaded().size();
    const int drawn = core->getNumFramesDrawn();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return core->getNumFramesDrawn() > drawn + 120; }, 600000));
    EXPECT_FALSE (core->isWarm());
    EXPECT_EQ (0, variants.compiles());
    EXPECT_GT (unloadedWhilePlaying, 0);

    setActive (0, 0, false);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return core->isWarm(); }, 600000));
    EXPECT_EQ (juce::StringArray(), variants.unloaded());
    EXPECT_EQ (unloadedWhilePlaying, variants.compiles());
    expectShown (black);
}

TEST_F (RenderTreeTest, StripesStayInPlaceWhileAColumnMoves)
{
    start();
    playColumnsAAndB (red, green); // A the left stripe, B the right one
    // Both outputs show the left colour a quarter of the way across and the right one at three quarters.
    const auto expectHalves = [this] (juce::Colour left, juce::Colour right, int line = __builtin_LINE())
    {
        SCOPED_TRACE ("expected at line " + std::to_string (line));
        settle();
        for (const int output : { 0, 1 })
        {
            const auto picture = tree->getOutputImage (output).get();
            ASSERT_TRUE (picture.isValid());
            SCOPED_TRACE ("output " + std::to_string (output));
            expectColour (left, picture.getPixelAt (picture.getWidth() / 4, picture.getHeight() / 2));
            expectColour (right, picture.getPixelAt (picture.getWidth() * 3 / 4, picture.getHeight() / 2));
        }
    };
    struct Mix { const char* uri; double stripes; };
    for (const Mix mix : { Mix { "zentrova_sampler_transition_stripes/", 1.0 }, Mix { "zentrova_sampler_transition_fixed_stripes/", 2.0 } })
    {
        SCOPED_TRACE (mix.uri);
        post (-1, Cmd::SetInputGrid, mix.stripes, 1.0);
        post (-1, Cmd::SetMixerShader, juce::String (mix.uri));
        expectHalves (redColour, greenColour);
        post (-1, Cmd::SetColumnTransform + 0, 0.5, -10.0, 0.5); // A scrolled far aside
        expectHalves (black, greenColour);
        post (-1, Cmd::SetColumnTransform + 0, 0.5, 0.5, 0.5);
        post (-1, Cmd::SetColumnTransform + 1, 0.5, 0.5, 0.0); // B a whole height
        expectHalves (redColour, black);
        post (-1, Cmd::SetColumnTransform + 1, 0.5, 0.5, 0.5);
    }
}

TEST_F (RenderTreeTest, AColumnsColourAndBlendModeChangeItsOwnPictureOnly)
{
    start();
    playColumnsAAndB (red, green); // A on top
    expectShown (redColour);

    post (-1, Cmd::SetColumnColour + 1, 0.5, 0.5, 0.5, 1.0); // B's hue half a turn, hidden under A
    expectShown (redColour);
    post (0, Cmd::SetAlpha, 0.0);
    expectShown (juce::Colour (255, 0, 255));
    post (0, Cmd::SetAlpha, 1.0);
    post (-1, Cmd::SetColumnColour + 1, 0.5, 0.5, 0.5, 0.5);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct ColourCase { double contrast, brightness, saturation, hue; juce::Colour shown; };
    const ColourCase colours[] = {
        { 0.5, 0.5, 0.5, 1.0, juce::Colour (0, 255, 255) },   // hue half a turn
        { 0.25, 0.5, 0.5, 0.5, juce::Colour (128, 128, 128) }, // no contrast
        { 0.5, 0.375, 0.5, 0.5, juce::Colour (128, 0, 0) },    // half the brightness
        { 0.5, 0.5, 0.25, 0.5, juce::Colour (76, 76, 76) },    // no saturation: red's luminance
        { nan, 1.0e300, -1.0e300, nan, juce::Colour (255, 255, 255) }, // huge brightness, no saturation: white
        { nan, nan, nan, nan, redColour },                     // no numbers leave the picture alone
        { 0.5, 0.5, 0.5, 0.5, redColour },
    };
    for (const auto& c : colours)
    {
        post (-1, Cmd::SetColumnColour + 0, c.contrast, c.brightness, c.saturation, c.hue);
        expectShown (c.shown);
    }

    struct BlendCase { int column, mode; juce::Colour shown; };
    const BlendCase blends[] = {
        { 0, 1, juce::Colour (255, 255, 0) }, // A added to B
        { 0, 2, black },                      // red times green
        { 0, 3, juce::Colour (255, 255, 0) }, // screened
        { 1, 2, juce::Colour (255, 255, 0) }, // B multiplies nothing below it; A still screens
        { 0, 99, redColour },                 // no such mode: laid over
        { -1, 1, redColour },                 // the master is no layer
        { 8, 1, redColour },                  // nor a column beyond the grid
        { 0, 0, redColour },
    };
    for (const auto& b : blends)
    {
        post (-1, Cmd::SetColumnBlendMode, b.column, b.mode);
        expectShown (b.shown);
    }

    // Other mixes get the columns' colours and blend modes again.
    post (-1, Cmd::SetColumnColour + 0, 0.5, 0.375, 0.5, 0.5); // A at half brightness
    post (-1, Cmd::SetColumnBlendMode, 1, 2);                  // B multiplies
    post (-1, Cmd::SetMixerShader, juce::String ("zentrova_sampler_transition_screen/"));
    expectShown (juce::Colour (128, 255, 0));
    post (-1, Cmd::SetMixerShader, juce::String ("zentrova_sampler_transition_layered_inv/")); // B on top
    expectShown (black);
    post (-1, Cmd::SetColumnBlendMode, 1, 0);
    expectShown (greenColour);
}

TEST_F (RenderTreeTest, AColumnsTransformMovesItsOwnPictureOnly)
{
    start();
    playColumnsAAndB (red, green); // A on top
    expectShown (redColour);
    post (-1, Cmd::SetColumnTransform + 0, 0.5, 0.0, 0.5); // A scrolled a whole width aside
    expectShown (greenColour);
    post (-1, Cmd::SetColumnTransform + 1, 0.5, 0.5, 0.0); // B a whole height
    expectShown (black);
    post (-1, Cmd::SetColumnTransform + 0, 0.5, 0.5, 0.5);
    expectShown (redColour);
    post (-1, Cmd::SetColumnTransform + 1, 0.5, 0.5, 0.5);
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    post (-1, Cmd::SetColumnTransform + 0, nan, 1.0e300, -infinity); // wherever A goes, B stays
    post (-1, Cmd::SetColumnTransform + 0, 1.0e300, nan, 1.0e300);
    settle();
    post (-1, Cmd::SetColumnTransform + 0, 0.5, 0.0, 0.5);
    expectShown (greenColour);
    post (-1, Cmd::SetColumnTransform + 0, 0.5, 0.5, 0.5);
    expectShown (redColour);
}

/** A shader pad draws into a render texture, which is upside down: its column's input turns it
    over, in whichever column it plays. */
TEST_F (RenderTreeTest, AShaderPadIsUprightInEveryColumn)
{
    const auto shader = folder.getChildFile ("Halves.glsl");
    ASSERT_TRUE (shader.replaceWithText ("#pragma shadertoy;\nvoid mainImage (out vec4 fragColor, in vec2 fragCoord)\n"
                                         "{ fragColor = fragCoord.y > iResolution.y * 0.5 ? vec4 (1.0, 0.0, 0.0, 1.0) "
                                         ": vec4 (0.0, 0.0, 1.0, 1.0); }\n"));
    video::SourceKinds::Makers kinds; // the test's pictures and the real shader pads
    kinds.empty = [] { return new ColourSource (true); };
    kinds.image = [] { return new ColourSource (false); };
    video::SourceShader::registerKind (kinds);
    video::SourceKinds::setMakers (kinds);
    start();
    const auto rowsOf = [this] {
        const auto image = tree->getOutputImage (0).get();
        return std::make_pair (image.getPixelAt (80, 20), image.getPixelAt (80, 70));
    };
    loadSlot (0, shader.getFullPathName());
    setActive (0, 0, true);
    settle();
    const auto inColumnA = rowsOf();
    EXPECT_NE (inColumnA.first.getRed(), inColumnA.second.getRed()) << "the halves differ";
    setActive (0, 0, false);
    loadSlot (video::SlotGrid::slotOf (1, 0), shader.getFullPathName());
    setActive (1, 0, true);
    settle();
    settle();
    const auto inColumnB = rowsOf();
    expectColour (inColumnA.first, inColumnB.first);
    expectColour (inColumnA.second, inColumnB.second);
}

TEST_F (RenderTreeTest, PictureValuesAndCornersAreKeptForTheMasterOnly)
{
    start();
    post (-1, Cmd::SetHue, 0.75);
    post (-1, Cmd::SetPerspectiveY + 3, 0.8);
    post (-1, Cmd::SetPerspectiveX + 1, 0.3);
    post (3, Cmd::SetContrast, 0.9); // a column's value is not the master's
    post (3, Cmd::SetPerspectiveY + 2, 0.1);
    settle();
    EXPECT_DOUBLE_EQ (0.75, tree->getMasterHue());
    EXPECT_DOUBLE_EQ (0.5, tree->getMasterContrast());
    EXPECT_DOUBLE_EQ (0.8, tree->getCornerY (3));
    EXPECT_DOUBLE_EQ (1.0, tree->getCornerY (2));
    EXPECT_DOUBLE_EQ (0.3, tree->getCornerX (1));
    EXPECT_DOUBLE_EQ (-1.0, tree->getCornerY (1));
}

/** A user's FX list of two items. */
struct TwoFx : video::FxList
{
    int getNumItems() const override { return 2; }
    std::string getItemShaderUri (int item) const override
    {
        return item == 0 ? "zentrova_fx_volume/" : item == 1 ? "glow_from_an_older_list/?intensity=1" : std::string();
    }
};

TEST_F (RenderTreeTest, TheChosenFxAndThePictureControlsShowOnTheMixInBothOutputs)
{
    TwoFx list;
    fxList = &list;
    start();
    loadSlot (0, red);
    setActive (0, 0, true);
    untouchPictureControls();
    expectShown (redColour);
    post (0, Cmd::SelectFxItem, 0);
    post (0, Cmd::SetFxParamX, 0.5);
    post (0, Cmd::SetFxActive, true);
    expectShown (juce::Colour (128, 0, 0));
    post (-1, Cmd::SetBrightness, 0.375); // brightness 0.5 after the FX
    expectShown (juce::Colour (64, 0, 0));
    post (-1, Cmd::SetHue, 1.0); // half a turn: red becomes cyan
    expectShown (juce::Colour (0, 64, 64));
    post (0, Cmd::SelectFxItem, 1); // an FX with no program here: the picture carries on
    expectShown (juce::Colour (0, 128, 128));
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
    post (0, Cmd::SetFxActive, false);
    post (-1, Cmd::SetHue, 0.5);
    expectShown (juce::Colour (128, 0, 0));
    post (-1, Cmd::SetBrightness, 0.5);
    expectShown (redColour);
    post (-1, Cmd::SetPerspectiveX + 0, 0.6); // the left corners moved past the middle: black there
    post (-1, Cmd::SetPerspectiveX + 3, 0.6);
    expectShown (black);
    expectColour (redColour, tree->getOutputImage (0).get().getPixelAt (150, 45));
    untouchPictureControls();
    expectShown (redColour);
}

/** A user's FX folder as the FX list gives it: the built-in volume, then the user's files, each an
    absolute path followed by "?". */
struct UserFx : video::FxList
{
    explicit UserFx (const juce::File& folder)
    {
        uris = { "zentrova_fx_volume/",
                 folder.getChildFile ("Fxs/Swap.glsl").getFullPathName().toStdString() + "?clock=true",
                 folder.getChildFile ("Broken.glsl").getFullPathName().toStdString() + "?",
                 folder.getChildFile ("Notes.txt").getFullPathName().toStdString() + "?",
                 folder.getChildFile ("Folder.glsl").getFullPathName().toStdString() + "?",
                 folder.getChildFile ("Missing.glsl").getFullPathName().toStdString() + "?",
                 folder.getFullPathName().toStdString() + "/\xc0\xaf.glsl?" };
    }
    int getNumItems() const override { return (int) uris.size(); }
    std::string getItemShaderUri (int item) const override
    {
        return item >= 0 && item < getNumItems() ? uris[(size_t) item] : std::string();
    }
    std::vector<std::string> uris;
};

/** An FX shader reading the pass's picture, its red put where the body says. */
juce::String userFxText (const char* body)
{
    return juce::String ("#version 120\n#pragma autoreload;\nuniform sampler2D textureA;\nuniform float intensity;\n"
                         "void main() { vec4 c = texture2D (textureA, gl_TexCoord[0].xy); gl_FragColor = ")
           + body + "; }\n";
}

TEST_F (RenderTreeTest, AUsersFxFileIsDrawnOnTheMixAndDrawnAgainWhenItIsEdited)
{
    UserFx list (folder);
    fxList = &list;
    const auto swap = folder.getChildFile ("Fxs/Swap.glsl");
    ASSERT_TRUE (swap.getParentDirectory().createDirectory());
    ASSERT_TRUE (swap.replaceWithText (userFxText ("vec4 (0.0, c.r, 0.0, 1.0)")));
    ASSERT_TRUE (folder.getChildFile ("Broken.glsl").replaceWithText ("void main() { gl_FragColor = nonsense; }"));
    ASSERT_TRUE (folder.getChildFile ("Notes.txt").replaceWithText (userFxText ("vec4 (1.0)")));
    ASSERT_TRUE (folder.getChildFile ("Folder.glsl").createDirectory());
    start();
    loadSlot (0, red);
    setActive (0, 0, true);
    untouchPictureControls();
    post (0, Cmd::SelectFxItem, 1);
    post (0, Cmd::SetFxParamX, 0.5);
    post (0, Cmd::SetFxActive, true);
    expectShown (greenColour);

    // The edited file is compiled again and given the FX's values anew.
    ASSERT_TRUE (swap.replaceWithText (userFxText ("vec4 (0.0, 0.0, c.r * intensity, 1.0)")));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { settle(); return centreOf (0).getBlue() > 100; }, 60000));
    expectShown (juce::Colour (0, 0, 128));

    // FX 2 aimed at the mixer runs after FX 0 and the picture controls.
    post (2, Cmd::SetFxTarget, 0);
    post (2, Cmd::SelectFxItem, 0);
    post (2, Cmd::SetFxParamX, 0.5);
    post (2, Cmd::SetFxActive, true);
    expectShown (juce::Colour (0, 0, 64));

    // Hostile values: a NaN is no value, a huge one is held to a float's range, a huge or NaN
    // target aims nowhere or at the mixer, a huge item is no FX.
    post (2, Cmd::SetFxParamX, std::numeric_limits<double>::quiet_NaN());
    expectShown (black);
    post (2, Cmd::SetFxParamX, 1.0e300);
    expectShown (juce::Colour (0, 0, 255));
    post (2, Cmd::SetFxParamX, 0.5);
    post (2, Cmd::SetFxTarget, 1.0e300);
    expectShown (juce::Colour (0, 0, 128));
    post (2, Cmd::SetFxTarget, std::numeric_limits<double>::quiet_NaN());
    expectShown (juce::Colour (0, 0, 64));
    post (0, Cmd::SelectFxItem, (juce::int64) 1 << 40);
    expectShown (juce::Colour (128, 0, 0));

    // Files that do not compile, are no shader file, or are not there: the picture carries on.
    for (int item = 2; item < list.getNumItems(); ++item)
    {
        SCOPED_TRACE (list.uris[(size_t) item]);
        post (0, Cmd::SelectFxItem, item);
        expectShown (juce::Colour (128, 0, 0));
    }
    post (0, Cmd::SelectFxItem, 1); // the same file again: the program it holds
    expectShown (juce::Colour (0, 0, 64));

    // The chosen file broken by an edit leaves the picture as it was; mended, it is drawn again.
    ASSERT_TRUE (swap.replaceWithText (userFxText ("nonsense")));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { settle(); return centreOf (0).getRed() > 100; }, 60000));
    expectShown (juce::Colour (128, 0, 0));
    ASSERT_TRUE (swap.replaceWithText (userFxText ("vec4 (0.0, 0.0, c.r * intensity, 1.0)")));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { settle(); return centreOf (0).getBlue() > 40; }, 60000))
        << "the mended file was never drawn";
    expectShown (juce::Colour (0, 0, 64));
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
}

// With shader trials on, as in the program, a user's FX file is tried in a copy of the program
// before the renderer compiles it: the mix carries on through the identity FX meanwhile, and is
// drawn through the file once its trial ends.
TEST_F (RenderTreeTest, AUsersFxFileOnTrialIsDrawnOnceItsTrialEnds)
{
    struct TrialsOff
    {
        ~TrialsOff() { video::ShaderTrial::setTrialProgram ({}); }
    } off;
    const juce::File program (test_support::calderwaveExecutable());
    ASSERT_TRUE (program.existsAsFile()) << "no program to try shaders with at " << program.getFullPathName();
    video::ShaderTrial::setTrialProgram (program);
    UserFx list (folder);
    fxList = &list;
    const auto swap = folder.getChildFile ("Fxs/Swap.glsl");
    ASSERT_TRUE (swap.getParentDirectory().createDirectory());
    ASSERT_TRUE (swap.replaceWithText (userFxText ("vec4 (0.0, c.r, 0.0, 1.0)")));
    start();
    loadSlot (0, red);
    setActive (0, 0, true);
    untouchPictureControls();
    post (0, Cmd::SelectFxItem, 1);
    post (0, Cmd::SetFxActive, true);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { settle(); return centreOf (0).getGreen() > 200; }, 120000))
        << "the file was never drawn after its trial";
    expectShown (greenColour);
}

// A pad whose shader fails tells it once its trial ends, though nothing shows its picture and it
// was never started: the performer learns it before pressing it.
TEST_F (RenderTreeTest, AShaderOnTrialThatNothingShowsTellsItsFailureOnceItsTrialEnds)
{
    struct TrialsOff
    {
        ~TrialsOff() { video::ShaderTrial::setTrialProgram ({}); }
    } off;
    ShaderFailures failures;
    const juce::File program (test_support::calderwaveExecutable());
    ASSERT_TRUE (program.existsAsFile()) << "no program to try shaders with at " << program.getFullPathName();
    video::ShaderTrial::setTrialProgram (program);
    const auto broken = folder.getChildFile ("Broken.glsl");
    ASSERT_TRUE (broken.replaceWithText ("void main() { gl_FragColor = nonsense; }"));
    start();
    core->setSyncISF (&failures);
    tree->setOutputVisible (0, false);
    tree->getOutputImage (1).setWanted (false);
    const int slot = video::SlotGrid::slotOf (2, 1);
    loadSlot (slot, broken.getFullPathName());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return ! failures.told().isEmpty(); }, 120000))
        << "the failure was never told";
    const auto first = failures.told()[0];
    EXPECT_TRUE (first.startsWith (juce::String (slot) + ": ")) << first;
    EXPECT_TRUE (first.contains ("nonsense")) << first;
    core->stop();
    core->setSyncISF (nullptr);
}

TEST_F (RenderTreeTest, AHiddenOutputIsNotDrawnWhileTheOtherIs)
{
    start();
    tree->setOutputVisible (0, false);
    const auto& preview = tree->getOutputImage (1);
    const int atHiding = preview.getSerial();
    // Output 0 may draw once more in the pass that was running when it was hidden.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return preview.getSerial() >= atHiding + 2; }, 60000));
    const int hiddenSerial = tree->getOutputImage (0).getSerial();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return preview.getSerial() >= atHiding + 7; }, 60000));
    EXPECT_EQ (hiddenSerial, tree->getOutputImage (0).getSerial());
    tree->setOutputVisible (0, true);
    settle();
}

/** Every id of the catalogue and beyond, with targets and arguments a careless or hostile sender
    could give: the renderer carries on and still draws what it should. */
TEST_F (RenderTreeTest, EveryCommandWithAnyTargetAndArgumentsLeavesTheRendererWorking)
{
    start();
    loadSlot (0, red);
    setActive (0, 0, true);
    const int targets[] = { -1000000, -2, -1, 0, 7, 8, 63, 64, 79, 80, 1 << 30 };
    const juce::var junk[] = { {}, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1.0e300,
                               (juce::int64) 0x7fffffffffffffff, (juce::int64) 0x1234, "text \xc0\xaf", juce::var (juce::Array<juce::var> { 1, 2 }) };
    for (int id = -1; id <= 172; ++id)
        for (const int target : targets)
            for (const auto& value : junk)
                if (id != Cmd::SetSlotActive && id != Cmd::LoadSlotSource) // these would change the picture itself
                    post (target, id, value, value, value, value);
    // Mixer shaders that do not exist are reported, and the mix stays as it was; column A's
    // values are set back.
    post (0, Cmd::SetAlpha, 1.0);
    post (-1, Cmd::SetAlpha, 1.0);
    post (0, Cmd::SetColumnMuted, false);
    post (-1, Cmd::SetColumnChromaKey, {}, 0, 0.0, 0.0);
    post (-1, Cmd::SetColumnTransform, 0.5, 0.5, 0.5);
    post (-1, Cmd::SetColumnColour, 0.5, 0.5, 0.5, 0.5);
    untouchPictureControls();
    expectShown (redColour);
}

TEST_F (RenderTreeTest, SlotCommandsOutOfTheGridChangeNothing)
{
    start();
    loadSlot (0, red);
    EXPECT_FALSE (core->loadSlot (80, red, this, false, false));
    EXPECT_FALSE (core->loadSlot (-1, red, this, false, false));
    post (0, Cmd::SetSlotActive, true);
    post (8, Cmd::SetSlotActive, true);       // no row 8
    post (-1, Cmd::SetSlotActive + 1, true);  // nor row -1
    post (80, Cmd::LoadSlotSource, green);    // nor slot 80
    post (5, Cmd::LoadSlotSource, std::numeric_limits<double>::quiet_NaN()); // a number is no uri
    post (-1, Cmd::InstallSlotSource, (juce::int64) 0x1000); // a number never becomes a source
    post (0, Cmd::InstallSlotSource, (juce::int64) 0x1000);
    expectShown (redColour);
    post (0, Cmd::LoadSlotSource, green);
    expectShown (greenColour);
}

/** Four careless threads post and load while the renderer draws, and go on while it stops: their
    commands are then discarded, their sources with them. ThreadSanitizer watches the slot tables
    and the sources. */
TEST_F (RenderTreeTest, ACommandStormFromFourThreadsAndADeletedCoreLeaveNoRace)
{
    start();
    std::atomic<bool> stop { false };
    std::atomic<int> posted { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t] {
            juce::Random random (t);
            while (! stop.load())
            {
                const int column = random.nextInt (8), row = random.nextInt (8);
                post (row, Cmd::SetSlotActive + column, random.nextBool());
                post (column, Cmd::SetAlpha, random.nextDouble());
                post (video::SlotGrid::slotOf (column, row), Cmd::LoadSlotSource, random.nextBool() ? red : juce::String());
                ++posted;
            }
        });
    for (int i = 0; i < 40; ++i)
        loadSlot (i, i % 2 == 0 ? green : blue);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return posted.load() > 2000; }, 60000));
    core->stop();
    const int atStop = posted.load();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return posted.load() > atStop + 100; }, 60000));
    stop.store (true);
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
    core.reset();
    EXPECT_EQ (0, ColourSource::alive.load());
}

} // namespace sampler_core_render_tree_test
} // namespace video_test

namespace video_test
{
namespace sampler_core_render_tree_test
{

/** Where each ratio mode puts a picture whose aspect differs from the output's, both ways: the
    picture's edges are green (left), blue (right), yellow (top) and magenta (bottom), three texels
    wide, red inside. The points are worked out by hand from the modes: Preserve (0) shows the whole
    picture with black bands, Crop (1) fills the output and cuts the picture's overhang, Stretch (2)
    puts each edge of the picture on the output's. */
TEST_F (RenderTreeTest, EachRatioModeShowsAWiderAndATallerPictureAsItsNameSays)
{
    const juce::Colour yellow (255, 255, 0), magenta (255, 0, 255);
    struct Point { float x, y; juce::Colour shown; };
    struct Case { int outputWidth, outputHeight; const char* picture; int mode; std::vector<Point> points; };
    // A 4:3 picture (48 x 36 texels) in a 16:9 output: the picture is 3/4 of the output's width
    // when it is whole. Preserve: bands left and right of x 0.125 and 0.875; x 0.14 is 0.02 into
    // the picture (texel 1, green); y 0.03 is texel 1 from the top (yellow). Crop: the full width,
    // the picture's middle 3/4 of its height, so y 0.03 shows the picture's y 0.1475 (texel 5,
    // red) and x 0.03 its green edge.
    // A 16:9 picture (64 x 36) in a 4:3 output, the other way round: Preserve has bands above y
    // 0.125 and below 0.875, y 0.15 is 0.033 into the picture (yellow); Crop shows the middle 3/4
    // of its width, so x 0.03 is the picture's 0.1475 (texel 9, red) and y 0.03 its yellow edge.
    const Case cases[] = {
        { 160, 90, "/pictures/ff0000ff-48x36.png", 0,
          { { 0.05f, 0.5f, black }, { 0.95f, 0.5f, black }, { 0.14f, 0.5f, greenColour }, { 0.86f, 0.5f, blueColour },
            { 0.5f, 0.03f, yellow }, { 0.5f, 0.97f, magenta }, { 0.5f, 0.5f, redColour } } },
        { 160, 90, "/pictures/ff0000ff-48x36.png", 1,
          { { 0.03f, 0.5f, greenColour }, { 0.97f, 0.5f, blueColour }, { 0.5f, 0.03f, redColour }, { 0.5f, 0.97f, redColour } } },
        { 160, 90, "/pictures/ff0000ff-48x36.png", 2,
          { { 0.02f, 0.5f, greenColour }, { 0.98f, 0.5f, blueColour }, { 0.5f, 0.03f, yellow }, { 0.5f, 0.97f, magenta } } },
        { 120, 90, "/pictures/ff0000ff-64x36.png", 0,
          { { 0.5f, 0.05f, black }, { 0.5f, 0.95f, black }, { 0.5f, 0.15f, yellow }, { 0.5f, 0.85f, magenta },
            { 0.02f, 0.5f, greenColour }, { 0.98f, 0.5f, blueColour }, { 0.5f, 0.5f, redColour } } },
        { 120, 90, "/pictures/ff0000ff-64x36.png", 1,
          { { 0.03f, 0.5f, redColour }, { 0.97f, 0.5f, redColour }, { 0.5f, 0.03f, yellow }, { 0.5f, 0.97f, magenta } } },
        { 120, 90, "/pictures/ff0000ff-64x36.png", 2,
          { { 0.02f, 0.5f, greenColour }, { 0.98f, 0.5f, blueColour }, { 0.5f, 0.03f, yellow }, { 0.5f, 0.97f, magenta } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.picture) + " in " + juce::String (c.outputWidth) + "x" + juce::String (c.outputHeight)
                      + ", mode " + juce::String (c.mode));
        core.reset();
        ready = false;
        outputSize = { c.outputWidth, c.outputHeight };
        // The mode is set before the mixer exists, as the program's settings are announced.
        start ({ nullptr, nullptr }, [&c] (video::SamplerCoreRenderTree& t) {
            t.settingChanged ("RatioMode", juce::String (c.mode));
        });
        loadSlot (0, c.picture);
        setActive (0, 0, true);
        expectShown (redColour);
        const auto picture = tree->getOutputImage (0).get();
        ASSERT_EQ (c.outputWidth, picture.getWidth());
        for (const auto& point : c.points)
        {
            SCOPED_TRACE (juce::String (point.x) + ", " + juce::String (point.y));
            expectColour (point.shown, picture.getPixelAt ((int) (point.x * (float) c.outputWidth), (int) (point.y * (float) c.outputHeight)));
        }
    }
}

/** A column's transform moves its picture before the ratio mode fits it to the output, as each
    input's coordinates are placed. A 16:9 picture (64 x 36, blue right edge three texels wide) in
    a 4:3 output, cropped to the middle 3/4 of its width, scrolled half a width: the output's x 0.64
    shows the picture's x 0.98 (blue) and x 0.75 lies past its edge (black). Were the picture
    scrolled after the crop, x 0.64 would lie past the edge too. */
TEST_F (RenderTreeTest, AColumnsScrollMovesItsPictureBeforeTheRatioModeCropsIt)
{
    outputSize = { 120, 90 };
    start();
    loadSlot (0, "/pictures/ff0000ff-64x36.png");
    setActive (0, 0, true);
    expectShown (redColour);
    post (-1, Cmd::SetColumnTransform + 0, 0.5, 0.25, 0.5); // zoom 1, half a width aside
    settle();
    const auto picture = tree->getOutputImage (0).get();
    ASSERT_EQ (120, picture.getWidth());
    expectColour (blueColour, picture.getPixelAt (120 * 64 / 100, 45));
    expectColour (black, picture.getPixelAt (120 * 3 / 4, 45));
}

/** A picture's edge fades into opaque black over half a texel, as a linear filter reading past
    the edge into a black border makes it, whatever the mix reads its inputs with: a white 4 x 4
    picture over a green column, stretched across a 160 x 90 output, each texel 40 pixels wide.
    Pixel x lies at u = (x + 0.5) / 160, and the picture's weight is 4u + 0.5 up to the middle of its
    first texel and the same mirrored at the right: black, not the green below, takes the rest.
    Read clamped to the edge with nothing blended, the edge pixels would be white; blended with a
    transparent border, green. */
TEST_F (RenderTreeTest, APicturesEdgeFadesIntoBlackOverHalfATexelAsABorderMakesIt)
{
    start ({ nullptr, nullptr }, [] (video::SamplerCoreRenderTree& t) { t.settingChanged ("RatioMode", "2"); });
    loadSlot (0, "/pictures/ffffffff.png");
    loadSlot (video::SlotGrid::slotOf (1, 0), green);
    setActive (0, 0, true);
    setActive (1, 0, true);
    expectShown (juce::Colours::white);
    const auto picture = tree->getOutputImage (0).get();
    ASSERT_EQ (160, picture.getWidth());
    for (const int x : { 0, 3, 10, 19, 20, 80 })
        for (const int shownX : { x, 159 - x })
        {
            SCOPED_TRACE ("x " + juce::String (shownX));
            const float weight = std::min (1.0f, 4.0f * ((float) x + 0.5f) / 160.0f + 0.5f);
            const auto grey = (juce::uint8) std::lround (255.0f * weight);
            expectColour (juce::Colour (grey, grey, grey), picture.getPixelAt (shownX, 45));
        }
}

/** A mode changed while the picture shows takes effect at once: Preserve's bands come and go. */
TEST_F (RenderTreeTest, ARatioModeChangedWhileAPictureShowsIsAppliedToIt)
{
    start();
    loadSlot (0, "/pictures/ff0000ff-48x36.png");
    setActive (0, 0, true);
    const auto leftEdge = [this] {
        settle();
        const auto picture = tree->getOutputImage (0).get();
        return picture.getPixelAt (picture.getWidth() * 3 / 100, picture.getHeight() / 2);
    };
    for (const int mode : { 0, 1, 0, 2 })
    {
        SCOPED_TRACE ("mode " + std::to_string (mode));
        core->settingChanged ("RatioMode", juce::String (mode));
        expectColour (mode == 0 ? black : greenColour, leftEdge());
    }
}

} // namespace sampler_core_render_tree_test
} // namespace video_test

namespace video_test
{
namespace sampler_core_render_tree_test
{

/** A pad's picture starts and stops in the pass its sound does, before the message thread tells
    the tree; the command that follows changes nothing, and a slot the commands started stays on
    while its pad does not change. */
TEST_F (RenderTreeTest, APadsPictureStartsAndStopsWithItsSoundWithoutWaitingForTheCommand)
{
    auto& pads = keptForTheRenderer<PlayingPads>();
    start ({ nullptr, nullptr }, {}, [&] { core->setSyncClock (&pads); });
    loadSlot (0, red);
    loadSlot (video::SlotGrid::slotOf (1, 0), green);
    expectShown (black);

    pads.playing[0] = true;
    expectShown (redColour);
    setActive (0, 0, true); // the message thread's word, late
    expectShown (redColour);
    pads.playing[0] = false;
    expectShown (black);
    setActive (0, 0, false);
    expectShown (black);

    // Column B started by its command alone (no pad changed) stays on.
    setActive (1, 0, true);
    expectShown (greenColour);
    expectShown (greenColour);
}

/** The output plays a pad's sound its latency after the clock computed it: the picture starts and
    stops that much later, however early the message thread's word comes, and a shader's time is
    the time heard. Any picture read back before the latency has passed was drawn before it. */
TEST_F (RenderTreeTest, APadsPictureStartsAndStopsTheOutputsLatencyAfterItsSoundIsComputed)
{
    const auto shader = folder.getChildFile ("Time.glsl");
    ASSERT_TRUE (shader.replaceWithText ("#pragma shadertoy;\nvoid mainImage (out vec4 fragColor, in vec2 fragCoord)\n"
                                         "{ fragColor = vec4 (iGlobalTime, 0.0, 0.0, 1.0); }\n"));
    video::SourceKinds::Makers kinds;
    kinds.empty = [] { return new ColourSource (true); };
    kinds.image = [] { return new ColourSource (false); };
    video::SourceShader::registerKind (kinds);
    video::SourceKinds::setMakers (kinds);
    auto& pads = keptForTheRenderer<PlayingPads>();
    constexpr double latency = 400.0;
    pads.latencyMs = latency;
    start ({ nullptr, nullptr }, {}, [&] { core->setSyncClock (&pads); });
    loadSlot (0, red);
    expectShown (black);

    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    // Waits until both outputs show the colour for good (still after two more passes); a picture
    // read back before the latency since `since` has passed, in the stretch that lasts, fails it.
    // A single pass showing it and then not again is no start: the renderer's idle passes are left
    // to their own tests.
    const auto expectShownNoSoonerThan = [&] (juce::Colour expected, double since) {
        const auto shows = [&] (int output) { return centreOf (output).getRed() == expected.getRed(); };
        double earliest = -1.0;
        for (bool lasting = false; ! lasting && ! testing::Test::HasFailure();)
        {
            earliest = -1.0;
            EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
                const bool first = shows (0), second = shows (1);
                const auto readAt = now();
                if (! first && ! second)
                    earliest = -1.0; // what showed went again
                else if (earliest < 0.0)
                    earliest = readAt;
                return first && second;
            }, 60000));
            settle();
            lasting = shows (0) && shows (1);
        }
        // The pass nearest the moment it is heard shows it.
        EXPECT_GE (earliest - since, latency - video::Core::framePeriodMs / 2.0)
            << "shown " << (earliest - since) << " ms after the sound was computed";
    };

    for (const bool playing : { true, false, true, false })
    {
        SCOPED_TRACE (playing ? "start" : "stop");
        const auto computed = now();
        pads.playing[0] = playing;
        setActive (0, 0, playing); // the message thread's word, before the sound is heard
        expectShownNoSoonerThan (playing ? redColour : black, computed);
    }

    // A shader pad's clock is its time heard: 1 s computed is 0.6 s heard.
    const int slotB = video::SlotGrid::slotOf (1, 0);
    loadSlot (slotB, shader.getFullPathName());
    pads.playTimeMs = 1000.0;
    pads.playing[(size_t) slotB] = true;
    const auto redOfB = [this] { return centreOf (0).getRed(); };
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return redOfB() > 0; }, 60000));
    settle();
    EXPECT_NEAR (0.6 * 255.0, redOfB(), 3.0);
}

/** Pads that count the sound played since their start, as the audio thread does. */
struct TimedPads : PlayingPads
{
    double getPadPlayTime (int slot) override
    {
        const auto since = slot >= 0 && slot < 64 ? startedAtMs[(size_t) slot].load() : 0.0;
        return since > 0.0 ? juce::Time::getMillisecondCounterHiRes() - since : 0.0;
    }
    std::array<std::atomic<double>, 64> startedAtMs {};
};

/** A pad's sound starts while the renderer is in a slow pass: the pass after it sees the start a
    third of a second late, yet the picture starts the output's latency after the sound was
    computed, as if the renderer had been there, not the latency after it looked. */
TEST_F (RenderTreeTest, APadStartedDuringASlowPassShowsTheLatencyAfterItsSoundNotAfterThePassThatSawIt)
{
    auto& pads = keptForTheRenderer<TimedPads>();
    constexpr double latency = 400.0, slowPassMs = 300.0;
    pads.latencyMs = latency;
    start ({ nullptr, nullptr }, {}, [&] { core->setSyncClock (&pads); });
    loadSlot (0, red);
    const int slotB = video::SlotGrid::slotOf (1, 0);
    loadSlot (slotB, green); // what holds the renderer: a playing source of the test's kind
    pads.playing[(size_t) slotB] = true;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return centreOf (0) == greenColour; }, 60000));

    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    ColourSource::holdUpdates = true;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return ColourSource::holding.load(); }, 60000)) << "the renderer was not held";
    const auto computed = now();
    pads.startedAtMs[0] = computed;
    pads.playing[0] = true;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return now() >= computed + slowPassMs; }, 60000));
    const auto releasedAfter = now() - computed;
    ColourSource::holdUpdates = false;

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return centreOf (0) == redColour; }, 60000));
    const auto shownAfter = now() - computed;
    EXPECT_GE (shownAfter, latency - video::Core::framePeriodMs / 2.0);
    // Dated by the pass that saw it, which came after the release, the picture would be drawn no
    // sooner than the latency after the release; the pass, the read-back and the message loop's
    // look on a busy machine have the rest of the slow pass (and whatever the release came late).
    EXPECT_LT (shownAfter, releasedAfter + latency - video::Core::framePeriodMs / 2.0)
        << "shown " << shownAfter << " ms after the sound was computed, released after " << releasedAfter << " ms";
}

} // namespace sampler_core_render_tree_test
} // namespace video_test
