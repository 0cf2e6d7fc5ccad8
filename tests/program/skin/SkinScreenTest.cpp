// The built-in skin as the performer meets it: the real program on the test's display, with an
// empty home folder and a JACK server of its own, driven by real pointer events and pictured after
// each step. The pictures are compared with the references stored beside this file; those are
// also the screenshots that show the interface without building it (SkinProgram.h says how to
// store them anew).
#include "engine/tempo/LinkWrapper.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/SettingsManager.h"
#include "tests/engine/osc/PrivateNetwork.h"

#include "tests/program/skin/SkinProgram.h"
#include "tests/support/JackServer.h"

#include <atomic>

using namespace skin_program;

namespace skin_screen_test
{

/** An empty pad's face is this wide at least where its column keeps its readable width (the
    mixer strip below it whole); squeezed, the faces were some 60 pixels wide. */
constexpr int readableFaceWidth = 90;

/** The widest run of an empty pad's face along a line of the picture: how wide the columns are. */
int widestEmptyFace (const juce::Image& picture, int y)
{
    int widest = 0, run = 0;
    for (int x = 0; x < picture.getWidth(); ++x)
    {
        run = picture.getPixelAt (x, y) == emptyPadFace ? run + 1 : 0;
        widest = juce::jmax (widest, run);
    }
    return widest;
}

/** The setting that shows the toolbar's Link group, as the program's own settings describe it. */
struct LinkButtonSetting
{
    LinkButtonSetting()
    {
        settings::SettingsManager manager;
        marlowfen_engine::MarlowfenSettingsProvider provider { 0, juce::File() };
        manager.addProvider (provider);
        const auto& setting = *manager.getSetting (marlowfen_engine::MarlowfenSettingsProvider::displayLinkButton);
        key = setting.getKey();
        shownByDefault = setting.getDefault().getBool();
        manager.removeProvider (provider);
    }

    juce::String key;
    bool shownByDefault = false;
};

/** The toolbar of the program started with the setting stored (or not stored at all). */
juce::Image toolbarOfProgram (const juce::String& storedSetting)
{
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined, storedSetting);
    EXPECT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    const auto picture = screen.settledPicture();
    return picture.isValid() ? picture.getClippedImage ({ 0, at1280::menuBar, 1280, 56 }) : picture;
}

/** Where the General page's Link switch is in the Preferences window: its fifth row of 50 pixels
    (from 10 below the page buttons, which end 95 pixels below the window's top), 35 pixels in from
    the window's right edge. */
juce::Point<int> linkSwitchIn (Display* display, Window preferences)
{
    XWindowAttributes attributes {};
    int x = 0, y = 0;
    Window child = 0;
    if (XGetWindowAttributes (display, preferences, &attributes) == 0
        || XTranslateCoordinates (display, preferences, DefaultRootWindow (display), attributes.width - 35, 95 + 10 + 4 * 50 + 20, &x, &y,
                                  &child) == 0)
        return {};
    return { x, y };
}

/** The settings file as the program last wrote it. */
juce::String storedSettings (const ProgramScreen& screen)
{
    return screen.getHome().getSettingsFile().loadFileAsString();
}

/** Whether a pad's editor shows, on its Quick tab. */
bool editorShown (const juce::Image& p) { return countPixels (p, at1280::quickTab, chosenTab) > 1000; }

/** Whether a side pane shows its title at the left (the collection's, the FX pane's). */
bool paneTitled (const juce::Image& p) { return countLightPixels (p, at1280::fxTitle) > 20; }

/** Whether the collection pane shows, its first row written. */
bool collectionShown (const juce::Image& p) { return paneTitled (p) && textPixels (p, at1280::packNameRow) > 100; }

} // namespace skin_screen_test

using namespace skin_screen_test;

TEST (SkinScreen, APerformerWorksTheGridToolbarMixerAndPanesAt1280x800)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    // The first start shows the session's grid: 64 empty pads, in the skin's look.
    const auto first = screen.settledPicture();
    EXPECT_GT (countPixels (first, at1280::grid, emptyPadFace), 64 * 1000) << "no grid of empty pads";
    expectLooksLikeReference (first, "main-1280x800");

    // An empty pad has nothing to play: pressing it changes nothing (but for a few edge pixels of
    // rounded corners, which a repaint may blend a shade differently). On a loaded machine the
    // pointer's pass over the pad can be painted late, after a picture that seemed settled.
    screen.click (at1280::firstPadX, at1280::firstPadY);
    const auto asBefore = [&first] (const juce::Image& p) { return differingPixels (p, first, 0) <= 8; };
    EXPECT_TRUE (asBefore (screen.waitForPicture (asBefore)) && asBefore (screen.settledPicture()))
        << differingPixels (screen.settledPicture(), first, 0) << " pixels changed";

    // The tempo's + nudges the clock, and the clock's new tempo comes back to the toolbar.
    // What each click below brings is waited for before the window is taken as settled: a loaded
    // program can show it after a picture that seemed settled.
    screen.click (at1280::tempoUpX, at1280::tempoUpY);
    const auto tempoChanged = [&first] (const juce::Image& p) {
        return p.isValid() && differingPixels (p.getClippedImage (at1280::tempoText), first.getClippedImage (at1280::tempoText)) > 20; };
    const auto faster = screen.settledPictureShowing (tempoChanged);
    EXPECT_TRUE (tempoChanged (faster)) << "the tempo did not change";
    expectLooksLikeReference (faster, "tempo-nudged-1280x800");

    // The live-input tempo switch lights from the clock's state while the clock follows the
    // audio input, and goes out again.
    const auto inputFollowed = [] (const juce::Image& p) { return countPixels (p, at1280::inputTempoArea, chosenTab) > 500; };
    EXPECT_FALSE (inputFollowed (faster));
    screen.click (at1280::inputTempoX, at1280::inputTempoY);
    EXPECT_TRUE (inputFollowed (screen.waitForPicture (inputFollowed))) << "the clock does not follow the input";
    screen.click (at1280::inputTempoX, at1280::inputTempoY);
    EXPECT_FALSE (inputFollowed (screen.waitForPicture ([&] (const juce::Image& p) { return ! inputFollowed (p); })))
        << "the clock still follows the input";

    // Muting the first column lights its button from the column's state.
    EXPECT_EQ (countPixels (faster, at1280::firstMute, mutedButton), 0);
    screen.click (at1280::firstMuteX, at1280::firstMuteY);
    const auto mutedShown = [] (const juce::Image& p) { return countPixels (p, at1280::firstMute, mutedButton) > 200; };
    const auto muted = screen.settledPictureShowing (mutedShown);
    EXPECT_TRUE (mutedShown (muted)) << "the column's mute did not come back";
    expectLooksLikeReference (muted, "column-muted-1280x800");

    // A right click on a pad opens its editor on the quick tab.
    EXPECT_EQ (countPixels (muted, at1280::quickTab, chosenTab), 0);
    screen.click (at1280::firstPadX, at1280::firstPadY, 3);
    const auto editing = screen.settledPictureShowing (editorShown);
    EXPECT_TRUE (editorShown (editing)) << "no pad editor on its quick tab";
    expectLooksLikeReference (editing, "pad-editor-1280x800");

    // The drawer opens the collection. Beside both the pane and the editor the columns would be
    // squeezed past reading at this width: the pane takes the editor's place. With no pack
    // loaded, the pane's first row says so.
    screen.click (at1280::collectionX, at1280::collectionY);
    const auto collection = screen.settledPictureShowing (collectionShown);
    EXPECT_EQ (countPixels (collection, at1280::quickTab, chosenTab), 0) << "the editor stayed beside the collection";
    EXPECT_GE (widestEmptyFace (collection, at1280::firstPadY), readableFaceWidth) << "the columns were squeezed";
    EXPECT_GT (textPixels (collection, at1280::packNameRow), 100) << "the pack's row is blank";
    expectLooksLikeReference (collection, "collection-1280x800");

    // The toolbar's VIDEO opens, in the collection's place, the pane where the renderer's preview
    // shows (black while nothing plays), and closes it again.
    const auto blackPreview = [] (const juce::Image& p) { return countPixels (p, at1280::videoPreview, juce::Colours::black); };
    screen.click (at1280::videoX, at1280::videoY);
    const auto video = screen.settledPictureShowing ([&] (const juce::Image& p) { return blackPreview (p) > 20000; });
    EXPECT_GT (blackPreview (video), 20000) << "no preview in the video pane";
    expectLooksLikeReference (video, "video-pane-1280x800");
    screen.click (at1280::videoX, at1280::videoY);
    const auto closed = screen.settledPictureShowing ([&] (const juce::Image& p) { return p.isValid() && blackPreview (p) == 0; });
    EXPECT_EQ (blackPreview (closed), 0) << "VIDEO did not close its pane";

    // A column's treble knob, dragged up, boosts its EQ: the arc lights from the knob's centre.
    EXPECT_EQ (countPixels (closed, at1280::trebleKnobArea (0), chosenTab), 0);
    screen.drag (at1280::trebleKnob (0), at1280::trebleKnob (0).translated (0, -60));
    const auto boostShown = [] (const juce::Image& p) { return countPixels (p, at1280::trebleKnobArea (0), chosenTab) > 8; };
    const auto boosted = screen.settledPictureShowing (boostShown);
    EXPECT_TRUE (boostShown (boosted)) << "the knob shows no boost";
    expectLooksLikeReference (boosted, "eq-boosted-1280x800");

    // MIDI Learn lays the learning layer over the whole skin, and takes it away again.
    // A loaded machine may take seconds to hand the click over: the layer is waited for.
    const auto gridDiffers = [&] (const juce::Image& p, int tolerance) {
        return differingPixels (p.getClippedImage (at1280::grid), boosted.getClippedImage (at1280::grid), tolerance); };
    screen.click (at1280::learnX, at1280::learnY);
    screen.waitForPicture ([&] (const juce::Image& p) { return p.isValid() && gridDiffers (p, 24) > 50000; });
    const auto learning = screen.settledPicture();
    EXPECT_GT (gridDiffers (learning, 24), 50000) << "no learning layer over the grid";
    expectLooksLikeReference (learning, "learn-layer-1280x800");
    screen.click (at1280::learnX, at1280::learnY);
    // Rounded corners that the layer's removal paints again come out a shade different: a few
    // dozen single pixels, where a layer left in place would differ everywhere.
    screen.waitForPicture ([&] (const juce::Image& p) { return gridDiffers (p, 0) < 200; });
    const auto learnt = screen.settledPicture();
    EXPECT_LT (gridDiffers (learnt, 0), 200) << "the learning layer stayed";

    // A column's FX button opens the FX pane on that column's place.
    screen.click (at1280::fxButton (2).x, at1280::fxButton (2).y);
    const auto fx = screen.settledPictureShowing (paneTitled);
    EXPECT_TRUE (paneTitled (fx)) << "no FX pane";
    expectLooksLikeReference (fx, "fx-pane-1280x800");
}

// At 1280 pixels the grid cannot keep its columns readable beside both a side pane and the pad
// editor: the editor takes the pane's place while it shows, and the pane comes back after it.
TEST (SkinScreen, ThePadEditorTakesTheSidePanesPlaceWhereBothWouldSqueezeTheColumns)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());

    screen.click (at1280::collectionX, at1280::collectionY);
    const auto collection = screen.settledPictureShowing (paneTitled);
    ASSERT_TRUE (paneTitled (collection)) << "no collection pane";

    // The first pad, beside the pane: right-clicked, it opens its editor.
    const juce::Point<int> firstPadBesidePane (456, at1280::firstPadY);
    ASSERT_EQ (collection.getPixelAt (firstPadBesidePane.x, firstPadBesidePane.y), emptyPadFace);
    screen.click (firstPadBesidePane.x, firstPadBesidePane.y, 3);
    const auto editing = screen.settledPictureShowing (editorShown);
    EXPECT_TRUE (editorShown (editing)) << "no pad editor";
    EXPECT_EQ (countLightPixels (editing, at1280::fxTitle), 0) << "the collection stayed beside the editor";
    EXPECT_GE (widestEmptyFace (editing, at1280::firstPadY), readableFaceWidth) << "the columns were squeezed";
    keepForInspection (editing, "editor-in-the-collections-place-1280x800");

    screen.click (at1280::editorCloseX, at1280::editorCloseY);
    const auto closed = screen.settledPictureShowing ([] (const juce::Image& p) { return p.isValid() && ! editorShown (p) && paneTitled (p); });
    keepForInspection (closed, "collection-back-1280x800");
    EXPECT_EQ (countPixels (closed, at1280::quickTab, chosenTab), 0) << "the editor did not close";
    // The right-clicked pad is the focused one now: only the pane is compared.
    const juce::Rectangle<int> collectionPane (133, at1280::menuBar + 57, 278, 700);
    EXPECT_EQ (differingPixels (closed.getClippedImage (collectionPane), collection.getClippedImage (collectionPane)), 0)
        << "the collection did not come back as it was";
}

TEST (SkinScreen, TheWholeInterfaceShowsAt1920x1080)
{
    ProgramScreen screen (1920, 1080);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    const auto picture = screen.settledPicture();
    EXPECT_GT (countPixels (picture, { 150, 70, 1760, 820 }, emptyPadFace), 64 * 2000) << "no grid of empty pads";
    expectLooksLikeReference (picture, "main-1920x1080");

    // This wide, the collection and a pad's editor show side by side and the columns stay readable.
    screen.click (at1280::collectionX, at1280::collectionY);
    const juce::Point<int> firstPadBesidePane (515, at1280::firstPadY);
    ASSERT_EQ (screen.settledPictureShowing (paneTitled).getPixelAt (firstPadBesidePane.x, firstPadBesidePane.y), emptyPadFace);
    screen.click (firstPadBesidePane.x, firstPadBesidePane.y, 3);
    const auto both = screen.settledPictureShowing ([] (const juce::Image& p) { return countPixels (p, at1280::quickTab.translated (640, 0), chosenTab) > 1000; });
    EXPECT_GT (countPixels (both, at1280::quickTab.translated (640, 0), chosenTab), 1000) << "no pad editor";
    EXPECT_GT (countLightPixels (both, at1280::fxTitle), 20) << "the collection made way though there was room";
    EXPECT_GE (widestEmptyFace (both, at1280::firstPadY), readableFaceWidth);
    keepForInspection (both, "collection-and-editor-1920x1080");
}

// What a performer sees on a first start: the default packs installed and the Default pack on
// the grid, each column in its colour.
TEST (SkinScreen, TheFirstStartShowsTheDefaultPackAt1920x1080)
{
    ProgramScreen screen (1920, 1080, HomeWithWindowSize::Packs::installedAtStart);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    // The kick's face, top left of the grid, once the pack has loaded: no longer an empty pad's.
    const auto firstPad = [] (const juce::Image& p) { return countPixels (p, { 170, 130, 100, 40 }, emptyPadFace) == 0 && p.getWidth() == 1920; };
    ASSERT_TRUE (firstPad (screen.waitForPicture (firstPad, packsInstalledWithinMs))) << "the Default pack never showed";
    expectLooksLikeReference (screen.settledPictureLike ("main-packs-1920x1080"), "main-packs-1920x1080");
}

// The Link switch on the Preferences' General page, clicked as a performer clicks it, shows or hides
// the toolbar's Link group at once; the choice is stored as the Preferences close and holds at the
// next start, where the switch turns it back.
TEST (SkinScreen, TheGeneralPagesLinkSwitchShowsAndHidesTheLinkGroup)
{
    const LinkButtonSetting setting;
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    const auto first = screen.settledPicture();
    ASSERT_TRUE (first.isValid());
    const auto asAtFirst = [&first] (const juce::Image& p) {
        return p.isValid() && differingPixels (p.getClippedImage (at1280::linkGroup), first.getClippedImage (at1280::linkGroup)) <= 20;
    };
    // Shown, the group's own grey text is there; hidden, VIDEO and INPUT are where it was.
    const auto changed = [&first, &setting] (const juce::Image& p) {
        return p.isValid() && differingPixels (p.getClippedImage (at1280::linkGroup), first.getClippedImage (at1280::linkGroup)) > 500
            && (setting.shownByDefault || greyTextPixels (p, at1280::linkGroup) > 100);
    };
    /** The Preferences opened from the drawer's Settings, the switch clicked once the window has
        settled, the window closed once the toolbar shows what the check looks for. */
    const auto clickTheSwitch = [&screen] (const std::function<bool (const juce::Image&)>& followed) {
        const juce::Point<int> drawerSettings { 80, at1280::menuBar + 262 };
        screen.click (drawerSettings.x, drawerSettings.y);
        const auto preferences = screen.waitForWindowTitled ("Calderwave Preferences");
        if (preferences == 0 || ! screen.settledPictureOf (preferences).isValid())
            return false;
        const auto linkSwitch = linkSwitchIn (screen.getDisplay(), preferences);
        screen.click (linkSwitch.x, linkSwitch.y);
        const bool seen = followed (screen.waitForPicture (followed));
        requestClose (screen.getDisplay(), preferences);
        return screen.waitUntilNoWindowTitled ("Calderwave Preferences") && seen;
    };

    EXPECT_TRUE (clickTheSwitch (changed)) << "the switch did not change the Link group";
    const auto stored = "name=\"" + setting.key + "\" val=\"" + (setting.shownByDefault ? "0" : "1") + "\"";
    for (const auto end = juce::Time::getMillisecondCounter() + 60000;
         ! storedSettings (screen).contains (stored) && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (100);
    EXPECT_TRUE (storedSettings (screen).contains (stored)) << "not stored: " << stored;

    ASSERT_TRUE (screen.startAgain());
    EXPECT_TRUE (changed (screen.settledPicture())) << "the choice did not hold at the next start";
    EXPECT_TRUE (clickTheSwitch (asAtFirst)) << "the switch turned back did not give the toolbar back";
}

// The JACK graph names the program as a performer knows it: its ports are connected by that name.
TEST (SkinScreen, JackListsTheProgramUnderItsOwnName)
{
    ProgramScreen screen (1280, 800);
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";

    // The test's own server, which JACK_DEFAULT_SERVER names for this process and its children.
    auto ports = test_support::JackServer::listPorts();
    for (const auto end = juce::Time::getMillisecondCounter() + 60000;
         ! ports.contains ("Calderwave:out_1") && juce::Time::getMillisecondCounter() < end; ports = test_support::JackServer::listPorts())
        juce::Thread::sleep (200);

    EXPECT_TRUE (ports.contains ("Calderwave:out_1") && ports.contains ("Calderwave:out_2")) << ports;
    EXPECT_FALSE (ports.contains ("JUCE")) << "a client still carries the toolkit's name: " << ports;
}

// The Link group shows only while the setting asks for it, by default as the settings say; hidden,
// the toolbar's groups after it take its place.
TEST (SkinScreen, TheLinkButtonShowsOnlyWhenItsSettingIsOn)
{
    const LinkButtonSetting setting;
    const auto byDefault = toolbarOfProgram ({});
    const auto other = toolbarOfProgram ("<VALUE name=\"" + setting.key + "\" val=\"" + (setting.shownByDefault ? "0" : "1") + "\"/>\n");
    ASSERT_TRUE (byDefault.isValid() && other.isValid());

    const auto& shown = setting.shownByDefault ? byDefault : other;
    const auto& hidden = setting.shownByDefault ? other : byDefault;
    const auto group = at1280::linkGroup.withY (at1280::linkGroup.getY() - at1280::menuBar);
    const juce::Rectangle<int> afterGroup (group.getRight(), 0, 200, group.getBottom());

    EXPECT_GT (greyTextPixels (shown, group), 100) << "the Link group does not show";
    EXPECT_GT (differingPixels (shown.getClippedImage (group), hidden.getClippedImage (group)), 500)
        << "the Link group shows although its setting is off";
    EXPECT_LE (differingPixels (hidden.getClippedImage (afterGroup.withX (group.getX())), shown.getClippedImage (afterGroup)), 20)
        << "VIDEO and INPUT did not take the hidden group's place";
}

// LINK, clicked, joins the program to the Link session of its network: a peer of the test's own
// meets it, and the count beside LINK shows the peer until it leaves. Link multicasts, so inside a
// private network namespace only.
TEST (SkinScreen, LinkJoinsAPeerAndTheCountBesideItShowsIt)
{
    if (const auto reason = osc_test::whyNoPrivateNetwork(); reason.isNotEmpty())
        GTEST_SKIP() << reason;

    osc_test::runInsidePrivateNetwork ("SkinScreenLinkInside", 1, 900000);
}

namespace skin_screen_test
{
/** A Link peer of the test's own, enabled, that counts the peers it meets. */
struct LinkPeer : ableton_link_wrapper::LinkWrapper::Listener
{
    LinkPeer()
    {
        link->addListener (this);
        link->setEnabled (true);
    }

    ~LinkPeer()
    {
        link->removeListener (this);
        link->setEnabled (false);
    }

    void linkNumPeersChanged (unsigned n) override { peers = n; }
    void linkTempoChanged (double) override {}

    std::unique_ptr<ableton_link_wrapper::LinkWrapper> link = ableton_link_wrapper::createLinkWrapper();
    std::atomic<unsigned> peers { 0 };
};
} // namespace skin_screen_test

TEST (SkinScreenLinkInside, DISABLED_LinkJoinsAPeerAndTheCountBesideItShowsIt)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable (osc_test::insideVariable, {}).isNotEmpty())
        << "multicast only inside the namespace that SkinScreen makes";
    unsetenv ("DBUS_SYSTEM_BUS_ADDRESS");

    const LinkButtonSetting setting;
    ProgramScreen screen (1280, 800, HomeWithWindowSize::Packs::declined, "  <VALUE name=\"" + setting.key + "\" val=\"1\"/>\n");
    ASSERT_TRUE (screen.isShown()) << "no window titled Calderwave appeared";
    ASSERT_TRUE (screen.settledPicture().isValid());

    // LINK sits at the group's left; once it shows its switched look, only the count's digit can
    // change, a few dozen pixels.
    const auto group = at1280::linkGroup;
    const auto before = screen.settledPicture();
    screen.click (group.getX() + 25, group.getCentreY());
    const auto groupChanged = [group] (const juce::Image& from) {
        return [group, from] (const juce::Image& p) {
            return p.isValid() && differingPixels (p.getClippedImage (group), from.getClippedImage (group)) > 10; }; };
    ASSERT_TRUE (groupChanged (before) (screen.waitForPicture (groupChanged (before)))) << "LINK did not switch on";
    const auto alone = screen.settledPicture();
    keepForInspection (alone, "link-alone");

    std::optional<LinkPeer> peer;
    peer.emplace();
    const auto met = [&] { return peer->peers.load() >= 1; };
    for (const auto end = juce::Time::getMillisecondCounter() + 60000; ! met() && juce::Time::getMillisecondCounter() < end;)
        juce::Thread::sleep (50);
    ASSERT_TRUE (met()) << "the test's peer never met the program";
    const auto withPeer = screen.waitForPicture (groupChanged (alone));
    keepForInspection (withPeer, "link-with-a-peer");
    EXPECT_TRUE (groupChanged (alone) (withPeer)) << "the count beside LINK does not show the peer";

    peer.reset();
    const auto asAlone = [&] (const juce::Image& p) { return p.isValid() && ! groupChanged (alone) (p); };
    EXPECT_TRUE (asAlone (screen.waitForPicture (asAlone))) << "the count did not fall back once the peer left";
}
