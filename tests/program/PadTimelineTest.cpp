/*
 * Drives a PadTimeline against a live session and a settings manager, checking both directions of
 * its link to the focused pad: moving a slider changes the pad's envelope or region, and commands
 * or settings changes move or re-step the sliders. The shared fixture builds the session in
 * start(), which each test calls before it touches the timeline. Edits and settings are checked
 * straight after the change, while waveforms and sequences arrive later and need the message loop
 * run until they are there. The last test swaps in a reader whose samples change from silence to
 * sound, to see the waveform read again.
 */
#include "program/marlowfen/PadTimeline.h"
#include "tests/engine/session/PackFixture.h"

#include "control/Modifiers.h"
#include "engine/session/FocusedPad.h"
#include "engine/session/PadSequenceFile.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LayoutManager.h"
#include "ombra/media/ExtendedAudioFormatReader.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"
#include "services/settings/SettingsProvider.h"

namespace pad_timeline_test
{

using marlowfen_engine::Pad;
using marlowfen_program::PadTimeline;

/** The snap setting the timeline follows, under the shell's key. */
struct SnapSetting : settings::SettingsProvider
{
    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (0); }
    void describeSetting (int, settings::Setting& setting) override
    {
        // The default of 0 means no snapping, so a fresh timeline starts with the fine slider
        // step.
        setting.defineHidden (PadTimeline::snapSettingKey, settings::PropertyValue (0));
    }
};

/** The audio product's session (its envelopes may be edited) whose focused cell holds a 4-second
    clip, and the focused pad's timeline, 400 x 100. */
struct TimelineFixture : session_tests::PackFixture
{
    // The provider is registered before start() hands the manager to the timeline, so the snap key
    // is already known when the timeline is built.
    TimelineFixture() { manager.addProvider (provider); }

    ~TimelineFixture() override
    {
        // The timeline works on the session's focused pad, so it goes first. The explicit resets
        // also put both ahead of deleting the layout manager's instance, which member destruction
        // would otherwise follow.
        timeline.reset();
        session.reset();
        maquillage::LayoutManager::deleteInstance();
    }

    /** With a sequence file, the second column's first pad plays it. */
    void start (bool drumming = false, const juce::File& sequenceFile = {})
    {
        // The flag has to be cleared here, as the options are moved into the session on the next
        // step.
        auto options = packOptions (drumming);
        *options.features.findFlag ("Calderwave") = false;
        makeSession (std::move (options));
        const auto pack = library().addPack ("Timeline", 2, 2);
        library().addPad (pack.grid, library().addClipTrack ("four", 4.0), 0, 0);
        // Two seconds at 120 BPM make the 4 beats given. Column and row count from 0 here, so 1, 0
        // is the second column's first pad.
        if (sequenceFile != juce::File())
            library().addPad (pack.grid, library().addTrack (sequenceFile.getFullPathName(), 2.0, samples::SampleTrack::sequence, 120.0, 4, "lanes"),
                              1, 0);
        session->loadSamplePackById (pack.pack);
        // ASSERT_ macros return from the enclosing function, so start() must stay void. The
        // timeline is made after this wait, when the pads are ready.
        ASSERT_TRUE (waitForPads());
        // focusCell counts columns and rows from 1, unlike addPad and getPad: 1, 1 is the pad that
        // pad() reads as 0, 0.
        session->focusCell (0, 1, 1);
        timeline = std::make_unique<PadTimeline> (focused(), &manager);
        timeline->setSize (400, 100);
    }

    marlowfen_engine::FocusedPad& focused() { return *session->getFocusedPad (0); }
    Pad& pad() { return *session->getPad (0, 0); }

    double interval (int slider) { return timeline->getSlider (slider).getInterval(); }

    /** A command to the focused pad, as the editing panel sends it. */
    bool sendFocused (int command, const juce::String& actionText)
    {
        // The address is made of the focused pad's own family and device indices plus the command
        // as the control index. Text that does not parse gives false without reaching the pad.
        control::ControlAction action;
        const control::ControlAddress address (control::FamilyIndex ((std::uint32_t) focused().getFamilyIndex()),
                                               control::DeviceIndex ((std::uint32_t) focused().getDeviceIndex()),
                                               control::ControlIndex ((std::uint32_t) command));
        return action.parse (actionText) && focused().handleCommand (control::ControlCommand (address, action), control::Modifiers());
    }

    // Declared before the manager so that it is destroyed after it: the manager was given this
    // object in the constructor.
    SnapSetting provider;
    settings::SettingsManager manager;
    std::unique_ptr<PadTimeline> timeline;
};

TEST_F (TimelineFixture, TheSnapSettingStepsTheSlidersByBeatsOfTheMedia)
{
    start();
    ASSERT_GT (pad().getDurationMs(), 3990.0);
    ASSERT_TRUE (sendFocused (Pad::mediaBpmCommand, "SetReal(120)"));   // 4 s at 120 BPM: 8 beats
    // One beat at 120 BPM lasts 0.5 s, which is 0.5 / 4 = 0.125 of the clip.
    EXPECT_NEAR (timeline->getOneBeatFraction(), 0.125, 1e-3);

    // Setting 3 snaps to a quarter of a beat: 0.25 / 8 = 0.03125 of the clip for each point placed
    // in time. No message loop runs before the checks, so the timeline has to follow the setting
    // at once.
    manager.setValueByKey (PadTimeline::snapSettingKey, settings::PropertyValue (3));
    for (int slider : { PadTimeline::startSlider, PadTimeline::attackSlider, PadTimeline::decaySlider, PadTimeline::releaseSlider,
                        PadTimeline::endSlider })
        EXPECT_NEAR (interval (slider), 0.25 / 8, 1e-9) << slider;
    // Sustain is a level, not a position in time, so beats do not apply and it keeps the fine
    // step.
    EXPECT_NEAR (interval (PadTimeline::sustainSlider), 0.01, 1e-9);

    // No tempo: the fine step everywhere, and a one-beat fraction of 1 %.
    ASSERT_TRUE (sendFocused (Pad::mediaBpmCommand, "SetReal(0)"));
    for (int slider = 0; slider < PadTimeline::numSliders; ++slider)
        EXPECT_NEAR (interval (slider), 0.01, 1e-9) << slider;
    EXPECT_FLOAT_EQ (timeline->getOneBeatFraction(), 0.01f);

    // No snapping asked: the fine step again.
    ASSERT_TRUE (sendFocused (Pad::mediaBpmCommand, "SetReal(120)"));
    // The tempo is back by now, so the fine step can come from the setting alone.
    manager.setValueByKey (PadTimeline::snapSettingKey, settings::PropertyValue (0));
    EXPECT_NEAR (interval (PadTimeline::attackSlider), 0.01, 1e-9);
}

TEST_F (TimelineFixture, DraggingAPointEditsTheFocusedPadsEnvelopeAndSelectsItsProperty)
{
    start();
    ASSERT_TRUE (timeline->isEnvelopeDrawn());
    for (int slider = 0; slider < PadTimeline::numSliders; ++slider)
        EXPECT_TRUE (timeline->getSlider (slider).isVisible()) << slider;

    // The synchronous notification runs the slider's listeners before setValue returns, which lets
    // the next line read the pad directly.
    timeline->getSlider (PadTimeline::attackSlider).setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR (pad().getSetting (Pad::attackCommand), 0.25, 1e-6) << "the attack ends a quarter in";
    EXPECT_EQ (focused().getSelectedEnvelope(), 2);

    timeline->getSlider (PadTimeline::sustainSlider).setValue (0.5, juce::sendNotificationSync);
    EXPECT_NEAR (pad().getSetting (Pad::sustainCommand), 0.5, 1e-6);
    EXPECT_EQ (focused().getSelectedEnvelope(), 4);

    // The end may not come before the start: it is kept after it, the pad's envelope stays valid.
    timeline->getSlider (PadTimeline::startSlider).setValue (0.5, juce::sendNotificationSync);
    timeline->getSlider (PadTimeline::endSlider).setValue (0.1, juce::sendNotificationSync);
    // Just the order is checked, not where the end lands after being asked for 0.1 with the start
    // at 0.5.
    EXPECT_GE (pad().getSetting (Pad::endCommand), pad().getSetting (Pad::startCommand));
    // The end's property is selected even though the value asked for was refused.
    EXPECT_EQ (focused().getSelectedEnvelope(), 1);

    // A command to the focused pad moves the point shown.
    focused().setSourceEnvelope (marlowfen_engine::PadEnvelope (0.0f, 1.0f, 0.1f, 0.2f, 0.7f, 0.3f));
    // The envelope's fifth argument is the sustain level. It is stored as a float, hence the
    // tolerance against 0.7.
    EXPECT_NEAR (timeline->getSlider (PadTimeline::sustainSlider).getValue(), 0.7, 1e-6);
}

TEST_F (TimelineFixture, InLoopTempoEditingOnlyStartAndEndMoveAndTheyEditTheRegion)
{
    start();
    ASSERT_TRUE (sendFocused (marlowfen_engine::FocusedPad::editLoopBpmCommand, "SetLogic(true)"));
    ASSERT_TRUE (timeline->isRegionShown());
    for (int slider : { PadTimeline::attackSlider, PadTimeline::decaySlider, PadTimeline::sustainSlider, PadTimeline::releaseSlider })
        EXPECT_FALSE (timeline->getSlider (slider).isVisible()) << slider;
    // With the envelope's points hidden, the start slider takes the whole 400 x 100 area.
    EXPECT_EQ (timeline->getSlider (PadTimeline::startSlider).getBounds(), timeline->getLocalBounds());

    const auto attackBefore = pad().getSetting (Pad::attackCommand);
    timeline->getSlider (PadTimeline::startSlider).setValue (0.25, juce::sendNotificationSync);
    timeline->getSlider (PadTimeline::endSlider).setValue (0.75, juce::sendNotificationSync);
    EXPECT_NEAR (pad().getRegionStart(), 0.25, 1e-6);
    // The region is kept as a start and a length, so an end at 0.75 reads back as 0.75 - 0.25 =
    // 0.5.
    EXPECT_NEAR (pad().getRegionLength(), 0.5, 1e-6);
    EXPECT_EQ (pad().getSetting (Pad::attackCommand), attackBefore) << "the envelope is left alone";
}

TEST_F (TimelineFixture, TheSkinCanHideTheEnvelopeAndTheClipsLevelsAreReadOffTheMessageThread)
{
    start();
    auto element = juce::parseXML ("<audioTimeline id='focusedloopPadTimeline'><param name='displayAdsrEditor' value='0'/></audioTimeline>");
    timeline->initialise (maquillage::LayoutComponentStyle(), {}, nullptr, nullptr, element.get());
    EXPECT_FALSE (timeline->isEnvelopeDrawn());
    for (int slider = 0; slider < PadTimeline::numSliders; ++slider)
        EXPECT_FALSE (timeline->getSlider (slider).isVisible()) << slider;

    // A feature the product lacks keeps the parameter from applying.
    element = juce::parseXML ("<audioTimeline><param name='displayAdsrEditor' value='1' feature='NoSuchFeature'/></audioTimeline>");
    // Value 1 would bring the envelope back if it applied. It stays hidden, so a skipped parameter
    // leaves the earlier 0 in force.
    timeline->initialise (maquillage::LayoutComponentStyle(), {}, nullptr, nullptr, element.get());
    EXPECT_FALSE (timeline->isEnvelopeDrawn());

    // The levels are read in the background, so the loop has to run until the waveform reports
    // itself complete.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return timeline->getWaveform().isComplete(); }, 20000));
    EXPECT_NEAR (timeline->getWaveform().getTotalLength(), 4.0, 0.01);
    juce::Image image (juce::Image::ARGB, 400, 100, true);
    juce::Graphics g (image);
    // Painting with a complete waveform just has to go through; no pixel is checked.
    timeline->paintEntireComponent (g, false);
}

TEST_F (TimelineFixture, ASequenceShowsOneLanePerPadAndANoteStartsAtItsFirstUnreleasedHit)
{
    marlowfen_engine::PadSequence recorded (4.0);
    const auto hit = [&recorded] (int pad, double beat, bool off) {
        marlowfen_engine::PadSequenceEvent event;
        event.padIndex = pad;
        event.timeTicks = beat * marlowfen_engine::PadSequence::ticksPerBeat;
        event.isOff = off ? 1 : 0;
        recorded.events.push_back (event);
    };
    hit (7, 0.0, false);
    hit (7, 1.0, false);   // no release before it: the note still starts at beat 0
    hit (7, 2.0, true);
    hit (3, 1.0, false);
    hit (3, 1.5, true);
    hit (9, 3.0, false);   // never released: not drawn
    const auto file = clipFolder.getChildFile ("lanes.mid");
    // The file must exist before start(), which adds it to the library by its path.
    ASSERT_TRUE (marlowfen_engine::PadSequenceFile::save (file, recorded));
    start (true, file);
    // start() focuses the clip's pad, so the focus moves to the second column, where the sequence
    // is.
    session->focusCell (0, 2, 1);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return timeline->getSequence().has_value(); }, 60000));

    const auto notes = timeline->getSequenceNotes();
    // Six events give two notes: pad 7's two hits share one release, and pad 9 has none.
    ASSERT_EQ (notes.size(), 2u);
    // Lanes follow the pad index, not the order of playing: pad 7 is hit first, at beat 0, yet pad
    // 3 gets lane 0.
    EXPECT_EQ (notes[0].padIndex, 3);
    EXPECT_EQ (notes[0].lane, 0);
    EXPECT_EQ (notes[1].padIndex, 7);
    EXPECT_EQ (notes[1].lane, 1);
    EXPECT_EQ (notes[1].on, 0.0);
    EXPECT_EQ (notes[1].off, 2.0 * marlowfen_engine::PadSequence::ticksPerBeat);
    EXPECT_FALSE (timeline->isEnvelopeDrawn()) << "a recorded sequence has no envelope to edit";
}

/** A clip whose loading in the background is not over: what is not loaded yet reads as silence, as
    the loader's memory readers give it, and its progress says so until `loaded` is set. */
struct LoadingClip : ombra::ExtendedAudioFormatReader
{
    struct Samples : juce::AudioFormatReader
    {
        explicit Samples (const std::atomic<bool>& done) : juce::AudioFormatReader (nullptr, "loading"), loaded (done)
        {
            sampleRate = 48000.0;
            // 96000 samples at 48000 Hz are 2 seconds, a length that tells this clip from the
            // fixture's 4-second one.
            lengthInSamples = 96000;
            numChannels = 1;
            bitsPerSample = 32;
            usesFloatingPointData = true;
        }

        // Floating-point readers still receive int pointers, so the channels are cast before
        // filling. The start position is ignored because the level is constant, and the read
        // succeeds even before loading: silence is not reported as an error.
        bool readSamples (int* const* channels, int numChannelsWanted, int offset, juce::int64, int count) override
        {
            for (int c = 0; c < numChannelsWanted; ++c)
                if (channels[c] != nullptr)
                    juce::FloatVectorOperations::fill (reinterpret_cast<float*> (channels[c]) + offset, loaded ? 0.5f : 0.0f, count);
            return true;
        }

        const std::atomic<bool>& loaded;
    };

    // The base is built before the member `loaded` is bound, so Samples is given the parameter
    // instead.
    explicit LoadingClip (const std::atomic<bool>& done) : ombra::ExtendedAudioFormatReader (new Samples (done), true, 1, false), loaded (done) {}

    // Until the flag is set the progress reads 0.0 to 0.0, then up to 2.0, the clip's full length.
    LoadProgress getLoadProgress() const override { return { loaded.load(), 0.0, loaded ? 2.0 : 0.0 }; }

    const std::atomic<bool>& loaded;
};

/** Whether the drawn levels reach a quarter of the height above the middle anywhere. */
bool levelsDrawn (marlowfen_program::PeakWaveform& waveform)
{
    juce::Image image (juce::Image::ARGB, 200, 100, true);
    {
        // The inner scope ends the drawing before the pixels are read.
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        waveform.drawChannels (g, image.getBounds(), 0.0, waveform.getTotalLength(), 1.0f);
    }
    // The middle is at row 50, so row 25 is where a level of 0.5 reaches at a zoom of 1. The image
    // starts transparent, so any alpha there was drawn by the waveform.
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, 25).getAlpha() > 0)
            return true;
    return false;
}

TEST_F (TimelineFixture, AClipStillLoadingIsDrawnAgainOnceItHasLoaded)
{
    start();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return timeline->getWaveform().isComplete(); }, 20000));

    std::atomic<bool> loaded { false };
    timeline->handReaderOver (new LoadingClip (loaded));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] {
        // The earlier clip's waveform is complete too, so the length of 2.0 is what shows that the
        // new reader has been taken up.
        return timeline->getWaveform().isComplete() && timeline->getWaveform().getTotalLength() == 2.0;
    }, 20000));
    EXPECT_FALSE (levelsDrawn (timeline->getWaveform())) << "nothing is loaded yet: silence";

    // Nothing tells the timeline of this change; it has to notice the reader's progress itself and
    // read the levels again, although its waveform was already complete.
    loaded = true;
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] {
        return timeline->getWaveform().isComplete() && levelsDrawn (timeline->getWaveform());
    }, 20000)) << "the levels were never read again once the clip had loaded";
}

} // namespace pad_timeline_test
