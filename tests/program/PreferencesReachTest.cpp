// Every setting a Preferences page shows, changed there as a performer changes it (a click on a
// switch, a tab or a slider, a corner dragged, an arrow key on a list, a folder typed, under the X
// server) and seen where it acts: the session's play rules, the recorder, the renderer's picture,
// the tooltips. The pages are the program's own, registered as the program registers them. One row
// a setting: a page that gains a setting gains a row here.
#include "engine/audio/SessionAudioProcessor.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/Autopilot.h"
#include "engine/session/AutopilotModel.h"
#include "engine/tempo/BeatDeviceController.h"
#include "engine/tempo/MetronomeClicks.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "mapping/control/ControllersEditor.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "mapping/mapped/PluginHolder.h"
#include "midi/device/MidiDeviceLayer.h"
#include "ombra/fx/QualityPropertySlider.h"
#include "ombra/rec/Recorder.h"
#include "platform/x11/X11QueuedEvents.h"
#include "program/marlowfen/ControllerEditorPage.h"
#include "program/marlowfen/ControllerServices.h"
#include "program/marlowfen/KeyboardControllerChoice.h"
#include "program/marlowfen/MarlowfenProgramer.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/PreferencesWindow.h"
#include "program/marlowfen/RemoteControlSettingsProvider.h"
#include "program/marlowfen/TooltipSwitch.h"
#include "services/settings/BoolPropertyEditorComponent.h"
#include "services/settings/ControllerMappingPropertyValue.h"
#include "services/settings/DoublePropertyEditorComponent.h"
#include "services/settings/FilePropertyEditorComponent.h"
#include "services/settings/ListPropertyEditorComponent.h"
#include "services/settings/PlaneTransformCornerDragger.h"
#include "services/settings/PlaneTransformEditorComponent.h"
#include "services/settings/SettingsManager.h"
#include "tests/engine/pads/MemoryClip.h"
#include "tests/program/BandsOnAPad.h"
#include "tests/program/ProgramSessionFixture.h"
#include "video/core/Video.h"
#include "video/render/RenderTreeRecording.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "video/sources/SourceShader.h"

#include <algorithm>

// Last: Xlib's macros clash with names in the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace preferences_reach_test
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;
using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;

/** The X server's input, as a performer's mouse and keyboard give it. */
class PerformerInput
{
public:
    PerformerInput() : display (XOpenDisplay (nullptr)) {}
    ~PerformerInput()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isOpen() const noexcept { return display != nullptr; }

    /** A click at the fraction of the component's width (its middle by default), once the
        component knows the pointer is over it: a window still moving to its place on the server
        would take the click elsewhere. False when the pointer never reaches it. */
    bool click (juce::Component& target, float acrossWidth = 0.5f, bool release = true)
    {
        const auto area = target.getScreenBounds();
        const auto at = juce::Point<int> (area.getX() + juce::roundToInt (acrossWidth * (float) (area.getWidth() - 1)), area.getCentreY());

        if (! test_support::runMessageLoopUntil ([&] {
                XTestFakeMotionEvent (display, -1, at.x, at.y, CurrentTime);
                XSync (display, False);
                test_support::runPostedMessages();
                return target.isMouseOver (true);
            }, 30000))
            return false;

        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        if (release)
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        return true;
    }

    /** A press on the component's middle, a move by the offset in steps, a release there. */
    bool drag (juce::Component& target, juce::Point<int> offset)
    {
        if (! click (target, 0.5f, false))
            return false;

        const auto from = target.getScreenBounds().getCentre();

        for (int step = 1; step <= 8; ++step)
        {
            XTestFakeMotionEvent (display, -1, from.x + offset.x * step / 8, from.y + offset.y * step / 8, CurrentTime);
            XSync (display, False);
        }

        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        return true;
    }

    /** The keys go to the window of the component once the component has the keyboard focus
        (the window has it from the server first); false when it never gets it. */
    bool press (juce::Component& target, const std::vector<KeySym>& keys)
    {
        if (! focus (target))
            return false;

        for (const auto key : keys)
        {
            const auto code = XKeysymToKeycode (display, key);
            // Capitals and the characters above the digits are on the shifted level.
            const bool shifted = XkbKeycodeToKeysym (display, code, 0, 0) != key;
            const auto shift = XKeysymToKeycode (display, XK_Shift_L);

            if (shifted)
                XTestFakeKeyEvent (display, shift, True, CurrentTime);

            XTestFakeKeyEvent (display, code, True, CurrentTime);
            XTestFakeKeyEvent (display, code, False, CurrentTime);

            if (shifted)
                XTestFakeKeyEvent (display, shift, False, CurrentTime);
        }

        XSync (display, False);
        return true;
    }

    /** The text typed character by character (ASCII keysyms are the characters), then Return. */
    bool type (juce::Component& target, const juce::String& text)
    {
        std::vector<KeySym> keys;
        for (auto character : text)
            keys.push_back ((KeySym) character);
        keys.push_back (XK_Return);
        return press (target, keys);
    }

private:
    bool focus (juce::Component& target)
    {
        auto* peer = target.getPeer();

        if (peer == nullptr)
            return false;

        const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        XSetInputFocus (display, window, RevertToParent, CurrentTime);
        XSync (display, False);

        if (! test_support::runMessageLoopUntil ([&] {
                Window focused = 0;
                int revert = 0;
                XGetInputFocus (display, &focused, &revert);
                target.grabKeyboardFocus();
                return focused == window && peer->isFocused() && target.hasKeyboardFocus (true);
            }, 30000))
            return false;

        // What the focus change posted is handled before the keys come.
        test_support::runPostedMessages();
        return true;
    }

    Display* display;
};

enum class Gesture
{
    clickSwitch,
    nextItem,
    secondNextItem,
    previousItem,
    clickNearSliderStart,
    dragBarToStart,
    dragTopLeftCornerLeft,
    typeFolder
};

class PreferencesReach : public program_session::ProgramSessionFixture
{
protected:
    PreferencesReach()
    {
        manager.addProvider (provider);
        manager.addProvider (remoteControl);
        // A take of the picture forces WAV; off, the format is the performer's (see its row).
        manager.setValue (Ids::recordVideoOutput, settings::PropertyValue (1));

        auto options = makeOptions();
        options.settings = &manager;
        options.features = features();
        // Real pads, so that exclusivity and retriggering play out in the rendered blocks.
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new PadAudioProcessor (name, false);
        };
        startSession (std::move (options));
        services = std::make_unique<marlowfen_program::ControllerServices> (manager, centre, &aliases,
                                                                            marlowfen_program::MarlowfenProgramer::makeMidiDevices ("calderwave-reach"));

        marlowfen_program::MarlowfenProgramer::PreferencesSources sources;
        sources.session = [this] { return session.get(); };
        sources.midiSetup = [this]() -> midi::MidiSetup* { return services != nullptr ? &services->getMidiSetup() : nullptr; };
        sources.averageFps = [this] { return video != nullptr ? video->getAverageFps() : 0.0; };
        marlowfen_program::MarlowfenProgramer::registerPreferencesPages (manager, features(), &centre, std::move (sources));

        // At the clicks' own rate, so a sound's click keeps its length; no device runs, the test
        // renders the blocks with the clock running.
        auto* root = session->getAudioProcessor();
        root->prepareToPlay (marlowfen_engine::MetronomeClicks::sampleRate, blockSize);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activeColumns, 1.0f, false);
        root->setSessionParameter (marlowfen_engine::SessionAudioProcessor::activePadsPerColumn, 1.0f, false);
        root->getMetronome().setEnabled (true, 3);
        session->setClockStopped (false);
        root->getMasterClock().start (0.0);

        loadClip (*session->getPad (0, 0), PadAudioProcessor::loopMode);
        loadClip (*session->getPad (1, 0), PadAudioProcessor::loopMode);
        loadClip (*session->getPad (2, 0), PadAudioProcessor::oneShotMode);
        startVideo();
    }

    ~PreferencesReach() override
    {
        window.reset();
        video.reset();
        maquillage::DataSourceRegistry::deleteInstance();
        services.reset();
        test_support::runPostedMessages();
        // The session listens to this fixture's settings manager, which goes before the base.
        stopSession();
    }

    /** The product's own: the video product, with output sharing. */
    static const program::Features& features() { return program::Features::getGlobal(); }

    /** A clip of sixteen beats: a one-shot pad is still playing when pressed again. */
    static void loadClip (Pad& pad, int playMode)
    {
        auto& processor = *static_cast<PadAudioProcessor*> (pad.getAudioProcessor());
        processor.setSource (pad_tests::makeRampClip ((juce::int64) (16 * marlowfen_engine::MetronomeClicks::sampleRate / 2)), 120.0, 16);
        pad.setSourceReady (true);
        pad.setPlayModeId (playMode);
        pad.setQuantizeValue (1.0);
    }

    /** The renderer as the program builds it, over the same settings, the picture in bands on a
        pad that plays throughout: the ratio mode shows at the output's left edge. */
    void startVideo()
    {
        const auto picture = folder.getChildFile ("bands.png");
        ASSERT_TRUE (bands_on_a_pad::writeBands (picture));
        video = bands_on_a_pad::startVideo (*session, manager, folder, *session->getPad (7, 7), picture, {}, sharingName);
        ASSERT_TRUE (video->isReady());
    }

    /** The preview's pixel at the fraction of its width, half-way down. */
    juce::Colour previewAt (float x) const
    {
        const auto image = video->getPreviewImage().get();
        return image.isValid() ? image.getPixelAt (juce::roundToInt (x * (float) (image.getWidth() - 1)), image.getHeight() / 2)
                               : juce::Colour();
    }

    /** Blocks of the session's audio, as the device would ask for them, until the check passes
        (at most a few seconds of sound). */
    bool renderUntil (const std::function<bool()>& check)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < 2000; ++b)
        {
            if (check())
                return true;
            buffer.clear();
            session->getAudioProcessor()->processBlock (buffer, midi);
            test_support::runPostedMessages();
        }

        return check();
    }

    void tap (Pad& pad)
    {
        pad.setPlay (true);
        pad.setPlay (false);
    }

    /** The pad playing (true) or stopped, pressed only when it is not so. */
    bool bring (Pad& pad, bool playing)
    {
        if (pad.isPlaying() != playing)
            tap (pad);
        return renderUntil ([&] { return pad.isPlaying() == playing; });
    }

    /** "Grid": a pad started in the second column stops the one playing in the first. */
    bool aPadStopsThePadOfAnotherColumn()
    {
        auto& first = *session->getPad (0, 0);
        auto& second = *session->getPad (1, 0);
        if (! bring (second, false) || ! bring (first, true))
            return false;
        tap (second);
        return renderUntil ([&] { return second.isPlaying(); }) && renderUntil ([&] { return ! first.isPlaying(); });
    }

    /** Retriggering: a press on a playing one-shot pad restarts it rather than stopping it. */
    bool aPlayingOneShotPadRestartsWhenPressed()
    {
        auto& pad = *session->getPad (2, 0);
        if (! bring (pad, true))
            return false;
        tap (pad);
        // Past the beat the press waits for, then the pad plays on (and from its start).
        const auto beatBlocks = (int) (marlowfen_engine::MetronomeClicks::sampleRate / 2 / blockSize) + 2;
        int rendered = 0;
        renderUntil ([&] { return ++rendered > 2 * beatBlocks || ! pad.isPlaying(); });
        return pad.isPlaying() && ! pad.isActionScheduled();
    }

    /** The autopilot, switched on, plays the pattern (which takes over at its next block). */
    bool autopilotPlays (const juce::String& pattern)
    {
        auto& autopilot = session->getAutopilotEngine();
        autopilot.setRunning (true);
        return renderUntil ([&] {
            auto* model = autopilot.getCurrentModel();
            return model != nullptr && model->getName() == pattern;
        });
    }

    /** Without velocity, a soft press leaves an empty pad's volume where it was. */
    bool aSoftPressLeavesTheVolume()
    {
        auto& pad = *session->getPad (5, 5);
        pad.setVolume (1.0);
        pad.setPlayAndVolume (0.25);
        pad.setPlayAndVolume (0.0);
        return pad.getVolume() == 1.0;
    }

    /** The editor of the setting on the page as the window shows it, once it shows on screen; a
        tab of the page that holds it is clicked first. */
    juce::Component* showEditor (const juce::String& page, int id)
    {
        if (window == nullptr)
        {
            window = std::make_unique<marlowfen_program::PreferencesWindow> (manager, [] {});
            window->setVisible (true);
        }

        window->showPage (page);
        juce::Component* editor = nullptr;
        // A click on a tab is seen once the window is on screen: repeated until it is.
        auto lastTabClick = 0u;
        test_support::runMessageLoopUntil ([&] {
            editor = findEditor (*window, *manager.getValue (id));
            if (const auto now = juce::Time::getMillisecondCounter(); editor != nullptr && ! editor->isShowing() && now - lastTabClick > 2000)
                lastTabClick = clickTabOf (*editor) ? now : lastTabClick;
            return editor != nullptr && editor->isShowing() && window->getPeer() != nullptr;
        }, 30000);
        return editor;
    }

    /** Tabs keep only the chosen tab's page among their children: the others are looked in too.
        The recording quality's editor is the slider that shows the format's names for it. */
    static juce::Component* findEditor (juce::Component& root, const settings::PropertyValue& value)
    {
        if (auto* editor = dynamic_cast<settings::PropertyComponent*> (&root); editor != nullptr && &editor->getPropertyValue() == &value)
            return &root;

        if (auto* quality = dynamic_cast<ombra::QualityPropertySlider*> (&root))
            if (auto* editor = dynamic_cast<settings::PropertyComponent*> (quality->getTarget()); editor != nullptr && &editor->getPropertyValue() == &value)
                return &root;

        for (auto* child : root.getChildren())
            if (auto* found = findEditor (*child, value))
                return found;

        if (auto* tabs = dynamic_cast<juce::TabbedComponent*> (&root))
            for (int i = 0; i < tabs->getNumTabs(); ++i)
                if (auto* page = tabs->getTabContentComponent (i))
                    if (auto* found = findEditor (*page, value))
                        return found;

        return nullptr;
    }

    /** A click on the tab whose page holds the editor; false when no tabs show it. */
    bool clickTabOf (juce::Component& editor)
    {
        auto* tabs = findChild<juce::TabbedComponent> (*window);
        if (tabs == nullptr || ! tabs->isShowing())
            return false;

        for (int i = 0; i < tabs->getNumTabs(); ++i)
            if (auto* page = tabs->getTabContentComponent (i); page != nullptr && page->isParentOf (&editor))
                if (auto* button = tabs->getTabbedButtonBar().getTabButton (i))
                {
                    return input.click (*button);
                }

        return false;
    }

    bool perform (juce::Component& editor, Gesture gesture)
    {
        switch (gesture)
        {
            case Gesture::clickSwitch:
                return input.click (dynamic_cast<settings::BoolPropertyEditorComponent&> (editor).getButton());
            case Gesture::clickNearSliderStart:
                return input.click (dynamic_cast<settings::DoublePropertyEditorComponent&> (editor), 0.02f);
            case Gesture::dragBarToStart: // a click on a bar would edit its text
                return input.drag (dynamic_cast<juce::Slider&> (editor), { -editor.getWidth(), 0 });
            case Gesture::dragTopLeftCornerLeft:
            {
                auto& corner = dynamic_cast<settings::PlaneTransformEditorComponent&> (editor).getCorner (settings::PlaneTransformEditorComponent::topLeft);
                return input.drag (corner, { -editor.getWidth() / 5, 0 });
            }
            case Gesture::typeFolder:
            {
                // A click on the chooser's path opens its text for typing.
                auto& chooser = dynamic_cast<settings::FilePropertyEditorComponent&> (editor).getChooser();
                auto* path = findChild<juce::ComboBox> (chooser);
                if (path == nullptr)
                    return false;
                juce::TextEditor* text = nullptr;
                return input.click (*path, 0.25f) && test_support::runMessageLoopUntil ([&] { return (text = findChild<juce::TextEditor> (*path)) != nullptr; }, 30000)
                    && input.type (*text, takesFolder().getFullPathName());
            }
            case Gesture::nextItem:
            case Gesture::secondNextItem:
            case Gesture::previousItem:
            {
                const auto keys = gesture == Gesture::nextItem         ? std::vector<KeySym> { XK_Down }
                                : gesture == Gesture::secondNextItem ? std::vector<KeySym> { XK_Down, XK_Down }
                                                                      : std::vector<KeySym> { XK_Up };
                return input.press (dynamic_cast<settings::ListPropertyEditorComponent&> (editor).getComboBox(), keys);
            }
        }

        return false;
    }

    template <typename Kind>
    static Kind* findChild (juce::Component& root)
    {
        if (auto* found = dynamic_cast<Kind*> (&root))
            return found;

        for (auto* child : root.getChildren())
            if (auto* found = findChild<Kind> (*child))
                return found;

        return nullptr;
    }

    juce::File takesFolder() const { return folder.getChildFile ("takes"); }

    static constexpr int blockSize = 512;
    // The program's watch over the X events another call read first, as the program starts it.
    platform::X11QueuedEvents queuedEvents;
    PerformerInput input;
    settings::SettingsManager manager;
    Ids provider { 0, juce::File(), features() };
    marlowfen_program::RemoteControlSettingsProvider remoteControl;
    std::unique_ptr<marlowfen_program::ControllerServices> services;
    const juce::String sharingName = shared_frame_reader::uniqueSenderName();
    std::unique_ptr<marlowfen_engine_video::Video> video;
    std::unique_ptr<marlowfen_program::PreferencesWindow> window;
};

TEST_F (PreferencesReach, EverySettingOfAPageReachesWhereItActs)
{
    ASSERT_TRUE (input.isOpen());
    marlowfen_program::TooltipSwitch tooltips (manager);
    auto& recording = video->getRenderTree().getRecording();
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 240 && c.getGreen() < 16 && c.getBlue() < 16; };
    const auto spread = [] (juce::Colour c) {
        return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) - juce::jmin (c.getRed(), c.getGreen(), c.getBlue()); };
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return isRed (previewAt (0.5f)); }, 60000));

    const struct Row
    {
        const char* page;
        int id;
        Gesture gesture;
        std::function<bool()> acted;
    } rows[] = {
        { "General", Ids::showTooltips, Gesture::clickSwitch, [&] { return tooltips.areTooltipsShown(); } },
        // "Column" by default; the one before is "Grid": a pad stops every other pad of the grid.
        { "General", Ids::exclusiveColumnMode, Gesture::previousItem, [this] { return aPadStopsThePadOfAnotherColumn(); } },
        { "General", Ids::oneShotRetriggerMode, Gesture::clickSwitch, [this] { return aPlayingOneShotPadRestartsWhenPressed(); } },
        // Four beats by default, then sixteen.
        { "General", Ids::masterClockNumBeats, Gesture::nextItem, [this] {
              return session->getBeatDeviceController()->getProgressIndex() == 7; } },
        { "General", Ids::focusPadOnPlay, Gesture::clickSwitch, [this] { return session->isFocusPadOnPlay(); } },
        // The General page's Link switch acts in the skin's toolbar, which this fixture does not
        // load: SkinScreen.TheGeneralPagesLinkSwitchShowsAndHidesTheLinkGroup clicks it in the
        // running program's Preferences.
        { "General", Ids::metronomeSound, Gesture::nextItem, [this] {
              return renderUntil ([this] {
                  return session->getAudioProcessor()->getMetronome().getClickLength (false) == marlowfen_engine::MetronomeClicks::getLength (1, false);
              });
          } },
        // 8 beats and 2 pads by default.
        { "Autopilot", Ids::autopilotAdvanceSpeed, Gesture::nextItem, [this] { return session->getAutopilotEngine().getAdvanceBeats() == 16.0; } },
        { "Autopilot", Ids::autopilotMaxNumberOfPlayingPads, Gesture::nextItem, [this] { return session->getAutopilotEngine().getMaxPlayingPads() == 3; } },
        // The picture was recorded at 240 lines, its take forced to WAV; off, the format is given back.
        { "Recording", Ids::recordVideoOutput, Gesture::previousItem, [&] {
              return recording.getRecordingMode() == -1 && manager.copyValue (Ids::recAudioFormatIsEnabledToUser).getBool(); } },
        // WAV, then Ogg Vorbis, whose quality is a choice of bit rates: from the third to the lowest.
        { "Recording", Ids::recAudioFormat, Gesture::secondNextItem, [] { return ombra::Recorder::getInstance().getFileFormat() == 2; } },
        { "Recording", Ids::recQuality, Gesture::dragBarToStart, [] { return ombra::Recorder::getInstance().getQuality() == 1; } },
        { "Recording", Ids::recBasePath, Gesture::typeFolder, [this] { return takesFolder().isDirectory(); } },
        { "Midi", Ids::midiVelocityEnabled, Gesture::clickSwitch, [this] { return aSoftPressLeavesTheVolume(); } },
        // "Crop" by default, then "Stretch"; 720 lines, then 1080.
        { "Video", Ids::videoOutputRatioMode, Gesture::nextItem, [&] {
              const auto left = previewAt (0.05f);
              return left.getGreen() > 240 && left.getRed() < 16 && left.getBlue() < 16; } },
        { "Video", Ids::generatorResolution, Gesture::nextItem, [] { return video::SourceShader::getRenderSize() == juce::Point<int> (1920, 1080); } },
        // Another program reads the mix: red in the middle.
        { "Video", Ids::spoutOutput, Gesture::clickSwitch, [&] {
              shared_frame_reader::Frame frame;
              return shared_frame_reader::readFrame (video::SharedMemoryFrameSender::objectNameFor (sharingName), frame)
                  && isRed (frame.at (frame.width / 2, frame.height / 2)); } },
        { "Video", Ids::videoPerspective, Gesture::dragTopLeftCornerLeft, [&] {
              const auto left = previewAt (0.05f);
              return ! (left.getGreen() > 240 && left.getRed() < 16 && left.getBlue() < 16); } },
        // The picture controls, each from its middle to near its start, seen in the preview's
        // middle (red until then): another hue, then grey, then dark, then the flat middle grey
        // that no contrast leaves.
        { "Video", Ids::videoOutputHue, Gesture::clickNearSliderStart, [&] {
              const auto c = previewAt (0.5f);
              return ! isRed (c) && spread (c) > 64; } },
        { "Video", Ids::videoOutputSaturation, Gesture::clickNearSliderStart, [&] {
              const auto c = previewAt (0.5f);
              return c.getBrightness() > 0.06f && spread (c) < 24; } },
        { "Video", Ids::videoOutputBrightness, Gesture::clickNearSliderStart, [&] { return previewAt (0.5f).getBrightness() < 0.1f; } },
        { "Video", Ids::videoOutputContrast, Gesture::clickNearSliderStart, [&, before = juce::Colour()] () mutable {
              const auto c = previewAt (0.5f);
              if (before == juce::Colour())
                  before = c; // as the brightness left it
              return std::abs (c.getRed() - before.getRed()) > 24; } },
        // Last, as the autopilot plays the grid: "Lines" by default, then "Bounce Lines" takes over.
        { "Autopilot", Ids::autopilotPattern, Gesture::nextItem, [this] { return autopilotPlays ("Bounce Lines"); } },
    };

    for (const auto& row : rows)
    {
        const auto key = manager.getSetting (row.id)->getKey();
        auto* editor = showEditor (row.page, row.id);
        ASSERT_NE (editor, nullptr) << key << " is not shown on the " << row.page << " page";
        ASSERT_FALSE (row.acted()) << key << ": already so before the change";
        const auto before = manager.copyValue (row.id).toString();
        ASSERT_TRUE (perform (*editor, row.gesture)) << key << ": its editor never had the pointer or the keyboard";
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return row.acted(); }, 30000))
            << key << " changed from " << before << " to " << manager.copyValue (row.id).toString() << " and nothing followed; the preview shows "
            << previewAt (0.5f).toDisplayString (false);
    }
}

TEST_F (PreferencesReach, TheAutopilotPageOffersTheSessionsPatterns)
{
    auto* editor = showEditor ("Autopilot", Ids::autopilotPattern);
    ASSERT_NE (editor, nullptr);
    auto& patterns = dynamic_cast<settings::ListPropertyEditorComponent&> (*editor).getComboBox();
    juce::StringArray offered;
    for (int i = 0; i < patterns.getNumItems(); ++i)
        offered.add (patterns.getItemText (i));
    EXPECT_EQ (offered, session->getAutopilotEngine().getPatternNames());
    EXPECT_EQ (offered.size(), 3);
}

} // namespace preferences_reach_test


namespace preferences_reach_test
{

// The Keyboard page holds no setting row: its list of keyboard controllers chooses the one the
// computer keyboard plays through, and the choice is stored for the next start.
TEST_F (PreferencesReach, TheKeyboardPageAttachesTheControllerClickedInItsListToTheComputerKeyboard)
{
    ASSERT_TRUE (input.isOpen());
    lube::Id ids;
    auto& presets = *control::KeyboardPresetRegistry::getInstance();
    presets.clear();
    presets.registerBuiltInPresets ([&ids] { return ++ids; });
    {
        marlowfen_program::KeyboardControllerChoice choice (manager, centre, folder, "en");
        const auto modelOf = [] (const core::Ref<control::Controller>& controller) {
            return controller != nullptr ? controller->getDocument().getInfo().getProperty (control::ControllerInfo::model) : juce::String();
        };
        ASSERT_EQ (modelOf (choice.getMapping().getController()), "PC QWERTY");

        window = std::make_unique<marlowfen_program::PreferencesWindow> (manager, [] {});
        window->setVisible (true);
        window->showPage ("Keyboard");
        marlowfen_program::ControllerEditorPage* page = nullptr;
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
            page = findChild<marlowfen_program::ControllerEditorPage> (*window);
            return page != nullptr && page->isShowing() && window->getPeer() != nullptr;
        }, 30000)) << "no Keyboard page on screen";

        auto& editor = page->getControllersEditor();
        int azerty = -1;
        for (int row = 0; row < editor.getModel().getNumRows(); ++row)
            if (modelOf (editor.getModel().getController (row)) == "PC AZERTY")
                azerty = row;
        ASSERT_GE (azerty, 0) << "the page does not list the other keyboard";
        // The list's own row, which takes the click for the controller's face drawn in it.
        auto* face = editor.getListBox().getComponentForRowNumber (azerty);
        ASSERT_TRUE (face != nullptr && face->getParentComponent() != nullptr);
        ASSERT_TRUE (input.click (*face->getParentComponent()));

        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return modelOf (choice.getMapping().getController()) == "PC AZERTY"; }, 30000))
            << "the computer keyboard still plays through " << modelOf (choice.getMapping().getController());
        settings::ControllerMappingPropertyValue stored;
        stored.fromString (manager.copyValue (Ids::keyboardControllerMapping).toString());
        EXPECT_EQ (stored.getControllerId(), editor.getModel().getController (azerty)->getDocument().getId()) << "not kept for the next start";
        window.reset();
        centre.clearControllerMappings();
    }
    control::KeyboardPresetRegistry::deleteInstance();
    mapped::PluginHolder::deleteInstance();
}

} // namespace preferences_reach_test
