/*
 * Shows the focused pad and turns slider drags back into edits of its envelope or region.
 * focusedPadChanged copies the pad's state into members, from which the sliders are laid out and
 * the overlay is painted. sourceChanged runs loadMedia, which loads a sequence file or asks the
 * media loader for a reader; that reader comes back at once or later through asyncReaderCreated.
 * Both readers are guarded by readerLock, and handleAsyncUpdate derives the length from the
 * current one. A reader that is still loading is polled by a timer, and its levels are read again
 * once it is complete.
 */
#include "program/marlowfen/PadTimeline.h"

#include "engine/media/MediaLoader.h"
#include "engine/session/DrummingGrid.h"
#include "engine/session/PadSequenceFile.h"
#include "engine/session/Session.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/TimedRepainter.h"
#include "ombra/media/ExtendedAudioFormatReader.h"
#include "services/features/Features.h"
#include "services/settings/SettingsManager.h"

#include <algorithm>
#include <map>

namespace marlowfen_program
{

namespace pad_timeline
{
using marlowfen_engine::Pad;
using marlowfen_engine::PadEnvelope;

// The envelope property (as the focused pad numbers them) each slider edits.
constexpr int propertyOfSlider[] = { 0, 2, 3, 4, 5, 1 };
// Snapping steps in beats, indexed by the snap setting 0 to 4. updateSnapping reads entries 1 to 4
// only; setting 0 keeps fineInterval.
constexpr double snapBeats[] = { 0.01, 0.0625, 0.125, 0.25, 0.5 };
constexpr double fineInterval = 0.01;
const juce::Colour editableColour (0xffff0000), lockedColour (0xffffffff);

// The default case stands for endSlider, here and in setSliderValue.
double sliderValueOf (const PadEnvelope& absolute, int slider)
{
    switch (slider)
    {
        case PadTimeline::startSlider: return absolute.start;
        case PadTimeline::attackSlider: return absolute.attack;
        case PadTimeline::decaySlider: return absolute.decay;
        case PadTimeline::sustainSlider: return absolute.sustain;
        case PadTimeline::releaseSlider: return absolute.release;
        default: return absolute.end;
    }
}

// Writes one field without looking at its neighbours. Order and minimum length are the caller's
// task, see sliderValueChanged.
void setSliderValue (PadEnvelope& absolute, int slider, float value)
{
    switch (slider)
    {
        case PadTimeline::startSlider: absolute.start = value; break;
        case PadTimeline::attackSlider: absolute.attack = value; break;
        case PadTimeline::decaySlider: absolute.decay = value; break;
        case PadTimeline::sustainSlider: absolute.sustain = value; break;
        case PadTimeline::releaseSlider: absolute.release = value; break;
        default: absolute.end = value; break;
    }
}

/** The pads' colour in the note lanes: the drumming pad's colour, else white. */
juce::Colour laneColour (juce::Component& component, int padIndex)
{
    auto* session = marlowfen_engine::Session::getInstance();
    auto* grid = session != nullptr ? session->getDrummingGrid() : nullptr;
    auto* pad = grid != nullptr ? grid->getPad (padIndex) : nullptr;
    const int colourId = pad != nullptr ? pad->getColorId() : 0;
    // The colour must be specified on the component itself, because findColour would otherwise
    // fall back to the look and feel. A missing session, grid or pad leaves the id at 0 and so
    // ends in white as well.
    return colourId > 0 && component.isColourSpecified (colourId) ? component.findColour (colourId) : juce::Colours::white;
}
} // namespace pad_timeline

using namespace pad_timeline;

PadTimeline::PadTimeline (marlowfen_engine::FocusedPad& pad, settings::SettingsManager* settings)
    : focusedPad (pad), settingsManager (settings)
{
    // In SliderIndex order: start, attack, decay, sustain, release, end.
    const double initial[] = { 0.0, 0.0, 0.5, 1.0, 1.0, 1.0 };
    for (int i = 0; i < numSliders; ++i)
    {
        // Slider indices and envelope properties are numbered differently, so the index goes
        // through the table: the end slider is index 5 but selects property 1.
        auto* slider = sliders.add (new AdsrSlider (i, initial[i], [this] (int index) {
            focusedPad.selectEnvelopeProperty (propertyOfSlider[index]);
        }));
        slider->addListener (this);
        addAndMakeVisible (slider);
    }
    setWaveform (&peaks);
    if (settingsManager != nullptr)
        settingsManager->addListener (this);
    focusedPad.addView (this);
    // Takes in the pad's present state directly, so the view is filled without waiting for the
    // next change.
    focusedPadChanged (focusedPad);
    // Comes last because readElement and applyStyle work on the finished component: the sliders
    // have to exist before the layout manager knows of it.
    maquillage::LayoutManager::getInstance().registerExternalComponent (this, elementName (focusedPad.getKind()));
}

// Takes the connections down before the data. The pad and the settings stop calling in first, then
// the open reader request and the pending update are dropped, and only then do the readers go,
// under the lock that guards them.
PadTimeline::~PadTimeline()
{
    stopTimer (fillingReaderTimer);
    focusedPad.removeView (this);
    if (settingsManager != nullptr)
        settingsManager->removeListener (this);
    cancelReaderRequest();
    cancelPendingUpdate();
    // Detaches the waveform from the base class while peaks, a member of this class, still exists.
    setWaveform (nullptr);
    const juce::ScopedLock guard (readerLock);
    releaseReader (&pendingReader);
    releaseReader (&currentReader);
}

juce::String PadTimeline::elementName (int padKind)
{
    return juce::String ("focused") + (padKind == Pad::gridPad ? "loop" : "drum") + "PadTimeline";
}

//==============================================================================
void PadTimeline::focusedPadChanged (marlowfen_engine::FocusedPad& pad)
{
    auto* source = pad.getSourcePad();
    editLoopBpmMode = pad.isEditLoopBpmMode();
    selectedProperty = pad.getSelectedEnvelope();
    envelopeEditable = pad.isSourceEnvelopeEditable();
    spareColour = envelopeEditable ? editableColour : lockedColour;
    envelope = pad.getSourceEnvelope();

    if (source == nullptr)
    {
        setSource ({}, false, false, false);
    }
    else
    {
        // A negative region start means that the pad has no region of its own, so the whole clip
        // stands in for it: start 0, length 1. Both values are fractions of the clip's duration.
        regionStart = source->getRegionStart() >= 0.0 ? source->getRegionStart() : 0.0;
        regionLength = source->getRegionStart() >= 0.0 ? source->getRegionLength() : 1.0;
        durationMs = juce::jmax (0.0, source->getDurationMs());
        mediaBpm = source->getMediaBpm();
        hasPicture = source->hasPictureMedia();
        noSound = source->isWithoutAudio();
        isSequence = source->isSequenceMedia();
        setMirrored (source->getSetting (Pad::reverseCommand) >= 0.5);
        // Must follow the assignments above: loadMedia, which sourceChanged runs, reads the
        // region, the duration and the three flags.
        setSource (source->getMediaPath(), hasPicture, noSound, isSequence);
    }

    // Without a tempo the envelope cannot follow it.
    if (mediaBpm <= 0.0)
        envelope.snapLength = false;
    // The steps below rely on the values taken over above, including mediaBpm and durationMs, so
    // they run after either branch.
    updateOneBeatFraction();
    layOutSliders();
    updateSnapping();
    maquillage::requestRepaint (this);
}

void PadTimeline::selectedPropertyChanged (marlowfen_engine::FocusedPad&, int property)
{
    selectedProperty = property;
    repaint();
}

void PadTimeline::editLoopBpmModeChanged (marlowfen_engine::FocusedPad&, bool on)
{
    if (on == editLoopBpmMode)
        return;
    // Set before loading, since loadMedia picks the region or the whole file by this flag.
    editLoopBpmMode = on;
    // The waveform shows the whole file while the region is edited, else the region.
    if (sourceText.isEmpty() || ! juce::File::isAbsolutePath (sourceText) || ! juce::File (sourceText).existsAsFile())
        handReaderOver (nullptr);
    else
        loadMedia();
    // The mode changes what the start and end sliders stand for (region or envelope) as well as
    // their step, because beat snapping is off in loop-tempo editing.
    layOutSliders();
    updateSnapping();
    maquillage::requestRepaint (this);
}

void PadTimeline::playPositionChanged (marlowfen_engine::FocusedPad&, double newPosition)
{
    setPosition (newPosition);
}

//==============================================================================
void PadTimeline::loadMedia()
{
    // A request for the earlier source has to go first. asyncReaderCreated does not check which
    // job a reader belongs to, so a late one would replace the new source's reader.
    cancelReaderRequest();
    sequence.reset();

    if (sourceText.isEmpty())
    {
        handReaderOver (nullptr);
        return;
    }

    if (isSequence)
    {
        // A sequence has no audio to read, so the earlier clip's reader is replaced by none and
        // renderAlternative draws the notes instead. If the path is not absolute, sequence stays
        // empty and the length becomes 0.
        handReaderOver (nullptr);
        if (juce::File::isAbsolutePath (sourceText))
            sequence = marlowfen_engine::PadSequenceFile::load (juce::File (sourceText));
        dirty = true;
        return;
    }

    // Outside loop-tempo editing only the pad's region is read.
    const bool partial = ! editLoopBpmMode && regionLength > 0.0 && durationMs > 0.0;
    int error = 0;
    bool silent = false, sectioned = false;
    // The region is passed in milliseconds. A clip of 8000 ms with region start 0.25 and length
    // 0.5 asks for 4000 ms from 2000 ms on; -1 and 0 ask for the whole file.
    auto* reader = marlowfen_engine::MediaLoader::getInstance()->createReader (
        sourceText, error, hasPicture, silent, sectioned, partial ? durationMs * regionStart : -1.0, partial ? durationMs * regionLength : 0.0,
        ! noSound, this, readerJob);
    // No reader and no error means that the loader is still working and will answer through
    // asyncReaderCreated. Only then does readerJob name something that can be cancelled.
    readerPending = reader == nullptr && error == marlowfen_engine::MediaLoader::noError;
    if (reader != nullptr)
        handReaderOver (reader);
}

void PadTimeline::cancelReaderRequest()
{
    // Clearing the flag in the same step makes a second call do nothing.
    if (std::exchange (readerPending, false))
        marlowfen_engine::MediaLoader::getInstance()->cancelJobs (readerJob);
}

void PadTimeline::asyncReaderCreated (juce::AudioFormatReader* reader, int, const juce::String&)
{
    readerPending = false;
    handReaderOver (reader);
}

// Takes the address of the member so that it can be set to null, which makes releasing the same
// member twice harmless.
void PadTimeline::releaseReader (juce::AudioFormatReader** reader)
{
    if (*reader == nullptr)
        return;
    // The waveform's thread may be reading from this reader. clear stops that thread, so it has to
    // come before the loader gets the reader back.
    if (*reader == currentReader)
        peaks.clear();
    marlowfen_engine::MediaLoader::releaseReader (*reader);
    *reader = nullptr;
}

void PadTimeline::handleAsyncUpdate()
{
    // The base class goes first; the length and the polling below follow from whatever
    // currentReader is afterwards.
    maquillage::StylableAudioTimelineComponent::handleAsyncUpdate();
    const juce::ScopedLock guard (readerLock);
    // Seconds for audio, ticks for a sequence: 480000 samples at 48000 Hz give 10. A length of 0
    // makes paint leave out the region and the envelope.
    if (currentReader != nullptr && currentReader->sampleRate > 0.0)
        length = (double) currentReader->lengthInSamples / currentReader->sampleRate;
    else
        length = sequence.has_value() ? sequence->lengthTicks : 0.0;

    if (isCurrentReaderFilling())
        startTimer (fillingReaderTimer, fillingPollMs);
    else
        stopTimer (fillingReaderTimer);
    maquillage::requestRepaint (this);
}

// With no reader, or one of another type, the cast gives null and the answer is false, so no
// polling starts.
bool PadTimeline::isCurrentReaderFilling() const
{
    const auto* extended = dynamic_cast<const ombra::ExtendedAudioFormatReader*> (currentReader);
    return extended != nullptr && ! extended->getLoadProgress().complete;
}

void PadTimeline::timerCallback (int timerId)
{
    // The base class has timers of its own on the same callback; this class adds just the one id
    // above contentTimer.
    if (timerId != fillingReaderTimer)
    {
        maquillage::StylableAudioTimelineComponent::timerCallback (timerId);
        return;
    }

    {
        const juce::ScopedLock guard (readerLock);
        if (isCurrentReaderFilling())
            return;
        stopTimer (fillingReaderTimer);
        // Parts that were not loaded earlier were read as silence, so the levels are read again
        // from the first point. The raised count gives the reader a new identity although the
        // pointer is the same.
        if (currentReader != nullptr)
            peaks.setReader (currentReader, ++readerCount);
    }
    // Outside the block above, so readerLock is free again when listeners are told.
    dirty = true;
    notifyContentChanged();
    maquillage::requestRepaint (this);
}

//==============================================================================
void PadTimeline::updateOneBeatFraction()
{
    // One beat lasts 60000 / BPM milliseconds: at 120 BPM that is 500 ms, or 0.125 of a 4000 ms
    // clip. A clip shorter than one beat is limited to 1. Without a tempo the smallest envelope
    // length is 0.01, and without a duration it is 0.
    if (mediaBpm <= 0.0)
        oneBeatFraction = 0.01f;
    else if (durationMs <= 0.0)
        oneBeatFraction = 0.0f;
    else
        oneBeatFraction = (float) juce::jlimit (0.0, 1.0, 60000.0 / mediaBpm / durationMs);
}

void PadTimeline::updateSnapping()
{
    // The limit keeps a stored value out of range from indexing past snapBeats. Without settings
    // the value is 0, which means no beat snapping.
    const int snap = settingsManager != nullptr ? juce::jlimit (0, 4, settingsManager->copyValue (settingsManager->getIdForKey (snapSettingKey)).getInt()) : 0;
    double interval = fineInterval;
    if (snap > 0 && ! editLoopBpmMode && mediaBpm > 0.0)
    {
        // Rounded, so that a clip slightly off its tempo still gets an even grid: 3990 ms at 120
        // BPM is 7.98 beats and counts as 8. A step of 0.25 beats is then 0.25 / 8 = 0.03125 of
        // the slider's range. Under half a beat rounds to 0, and the test below avoids dividing by
        // it.
        const auto beatsInMedia = std::round (durationMs / (60000.0 / mediaBpm));
        if (beatsInMedia > 0.0 && snapBeats[snap] < beatsInMedia)
            interval = snapBeats[snap] / beatsInMedia;
    }
    // The sustain slider sets a level and not a time, so the beat grid does not apply to it.
    for (auto* slider : sliders)
        slider->setRange (0.0, 1.0, slider->getIndex() == sustainSlider ? fineInterval : interval);
}

PadEnvelope PadTimeline::absoluteEnvelope (float width, float height) const
{
    auto shown = envelope.toAbsolute (width, height);
    if (editLoopBpmMode)
    {
        // Loop-tempo editing moves the region, so its bounds take the place of the envelope's.
        // With start 0.25, length 0.5 and a width of 200 they lie at 50 and 150; the other points
        // stay the envelope's.
        shown.start = (float) regionStart * width;
        shown.end = (float) (regionStart + regionLength) * width;
    }
    return shown;
}

void PadTimeline::layOutSliders()
{
    const int w = getWidth(), h = getHeight(), d = w / 20;
    // Over an area of 1 by 1 the absolute positions are the fractions that the sliders, ranging
    // from 0 to 1, take as values.
    const auto values = absoluteEnvelope (1.0f, 1.0f);
    for (auto* slider : sliders)
    {
        slider->setThumbHalfSize (d);
        // Sent silently: a notification would reach sliderValueChanged, which would write the
        // layout back to the pad as if the user had dragged.
        slider->setValue (sliderValueOf (values, slider->getIndex()), juce::dontSendNotification);
    }

    // In the region view only the start and end sliders are shown, both over the whole component
    // and whatever displayEditor says.
    if (isRegionShown())
    {
        for (auto* slider : sliders)
        {
            const bool bound = slider->getIndex() == startSlider || slider->getIndex() == endSlider;
            slider->setVisible (bound);
            slider->setBounds (getLocalBounds());
        }
        return;
    }

    const auto absolute = absoluteEnvelope ((float) w, (float) (h - d));
    // The strip's top edge. With a height of 200 and d of 20, a full sustain level of 180 gives 0
    // and a level of 0 gives 180, so the strip never leaves the component.
    const int sustainY = juce::roundToInt (h - absolute.sustain - d);
    for (auto* slider : sliders)
        slider->setVisible (displayEditor != 0);
    // The five time sliders keep the full width so that their values share one horizontal axis;
    // only their heights differ, following the points they move.
    sliders[startSlider]->setBounds (0, h - d, w, d);
    sliders[endSlider]->setBounds (0, h - d, w, d);
    sliders[attackSlider]->setBounds (0, 0, w, d);
    sliders[decaySlider]->setBounds (0, sustainY, w, d);
    sliders[releaseSlider]->setBounds (0, sustainY, w, d);
    // The sustain slider fills the gap between the decay and release points, 1.5 d clear of each.
    // With d of 20, points at 100 and 300 give 130 to 270; points at 200 and 240 would give a
    // negative width, hence the limit to 0.
    const int left = juce::roundToInt (absolute.decay + 1.5f * d), right = juce::roundToInt (absolute.release - 1.5f * d);
    sliders[sustainSlider]->setBounds (left, 0, juce::jmax (0, right - left), h);
}

void PadTimeline::resized()
{
    maquillage::StylableAudioTimelineComponent::resized();
    layOutSliders();
}

//==============================================================================
void PadTimeline::sliderValueChanged (juce::Slider* moved)
{
    auto* slider = dynamic_cast<AdsrSlider*> (moved);
    auto* source = focusedPad.getSourcePad();
    if (slider == nullptr || source == nullptr)
        return;

    if (editLoopBpmMode)
    {
        // Both bounds are read from the sliders whichever one moved. The second argument is the
        // end position, not the length.
        if (slider->getIndex() == startSlider || slider->getIndex() == endSlider)
            source->setRegion (sliders[startSlider]->getValue(), sliders[endSlider]->getValue());
    }
    else
    {
        // Edited in fractions of the clip. With the end at 0.5 and a beat of 0.125, a start
        // dragged to 0.45 is held at 0.375.
        auto absolute = envelope.toAbsolute (1.0f, 1.0f);
        setSliderValue (absolute, slider->getIndex(), (float) slider->getValue());
        // The end stays at least one beat after the start, which may not pass it.
        if (slider->getIndex() == startSlider)
            absolute.start = juce::jmin (absolute.start, absolute.end - oneBeatFraction);
        else if (slider->getIndex() == endSlider)
            absolute.end = juce::jmax (absolute.end, absolute.start + oneBeatFraction);
        // The edit is tried on a copy, so a refused one leaves both the shown envelope and the
        // pad's as they were.
        auto edited = envelope;
        edited.fromAbsolute (absolute, 1.0f, 1.0f, true);
        if (oneBeatFraction == 0.0f)
            updateOneBeatFraction();
        if (edited.isValid() && edited.getLength() >= oneBeatFraction)
        {
            envelope = edited;
            focusedPad.setSourceEnvelope (envelope);
        }
    }
    // Runs for a refused edit too, so the ring in paintEnvelope follows the slider being dragged.
    focusedPad.selectEnvelopeProperty (propertyOfSlider[slider->getIndex()]);
}

void PadTimeline::settingChanged (settings::SettingsManager* manager, int id)
{
    if (manager == settingsManager && id == manager->getIdForKey (snapSettingKey))
        updateSnapping();
}

void PadTimeline::readElement (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    for (auto* param : element->getChildWithTagNameIterator ("param"))
    {
        const auto feature = param->getStringAttribute ("feature");
        // A param bound to a feature counts only while that feature is enabled; one without a
        // feature always counts.
        if (feature.isNotEmpty() && ! program::Features::getGlobal().isEnabled (feature))
            continue;
        if (param->getStringAttribute ("name") == "displayAdsrEditor")
        {
            displayEditor = param->getIntAttribute ("value");
            for (auto* slider : sliders)
                slider->setVisible (displayEditor != 0);
            // Has the last word on visibility, since the region view needs its two sliders even
            // when the editor is switched off.
            layOutSliders();
        }
    }
}

void PadTimeline::applyStyle (const maquillage::LayoutComponentStyle& style, maquillage::SkinSource* skinSource, bool repaintNow)
{
    maquillage::StylableAudioTimelineComponent::applyStyle (style, skinSource, repaintNow);
    // A style without an active colour leaves the present envelope colour in place.
    if (style.colorActive.isSet())
        envelopeColour = style.colorActive.getValue();
}

//==============================================================================
std::vector<PadTimeline::Note> PadTimeline::getSequenceNotes() const
{
    std::vector<Note> notes;
    if (! sequence.has_value())
        return notes;

    // A copy, because the sequence itself keeps its own event order. Sorting by pad first puts
    // each pad's events side by side, which the repeat test below needs, and makes lanes follow
    // pad numbers. At the same tick a press comes before a release.
    auto events = sequence->events;
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) {
        return a.padIndex != b.padIndex ? a.padIndex < b.padIndex : a.timeTicks != b.timeTicks ? a.timeTicks < b.timeTicks : a.isOff < b.isOff;
    });

    std::map<int, int> lanes;
    std::map<int, size_t> open;   // the pad's note still waiting for its release
    const marlowfen_engine::PadSequenceEvent* previous = nullptr;
    for (const auto& event : events)
    {
        // A repeat of the same pad and kind adds nothing.
        const bool repeat = previous != nullptr && previous->padIndex == event.padIndex && previous->isOff == event.isOff;
        // Kept up to date for repeats too. Presses at 0 and 10 followed by releases at 50 and 60
        // on one pad make a single note from 0 to 50.
        previous = &event;
        if (repeat)
            continue;
        if (event.isOff == 0)
        {
            // emplace leaves a known pad's lane alone and gives a new pad the next free number:
            // pads 2, 5 and 9 get lanes 0, 1 and 2.
            const auto lane = lanes.emplace (event.padIndex, (int) lanes.size()).first->second;
            // An index and not a pointer, as push_back may move the notes. The -1 below marks a
            // note without a release.
            open[event.padIndex] = notes.size();
            notes.push_back ({ event.padIndex, lane, event.timeTicks, -1.0 });
        }
        else if (const auto found = open.find (event.padIndex); found != open.end())
        {
            notes[found->second].off = event.timeTicks;
            open.erase (found);
        }
    }
    // Drops notes that were never released. Lanes are already given out, so the remaining notes
    // keep theirs even if a lane ends up empty.
    notes.erase (std::remove_if (notes.begin(), notes.end(), [] (const Note& n) { return n.off < 0.0; }), notes.end());
    return notes;
}

void PadTimeline::renderAlternative()
{
    const auto m = (int) marginX;
    // Twice the inner size in each direction, for a finer picture than the component's own units
    // give.
    const int w = 2 * juce::jmax (0, getWidth() - 2 * m), h = 2 * juce::jmax (0, getHeight() - 2 * m);
    // Cleared before the checks, so that a sequence that cannot be drawn does not leave the
    // earlier picture standing.
    waveformImage = {};
    if (w == 0 || h == 0 || ! sequence.has_value() || sequence->lengthTicks <= 0.0)
        return;

    waveformImage = juce::Image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (waveformImage);
    const auto notes = getSequenceNotes();
    int laneCount = 0;
    for (const auto& note : notes)
        laneCount = juce::jmax (laneCount, note.lane + 1);
    // Leaves the transparent image in place and avoids dividing by zero below.
    if (laneCount == 0)
        return;
    // Each lane has a gap of 4 pixels. With a height of 100, 10 lanes get (100 - 40) / 10 = 6
    // pixels each, while 4 lanes would get 21 and are capped at 20.
    const int laneHeight = juce::jmin (20, juce::roundToInt ((h - 4.0 * laneCount) / laneCount));
    for (const auto& note : notes)
    {
        // Ticks are scaled to the image width: tick 480 of 1920 lies at 200 in an image 800 wide.
        // Very short notes are still drawn at least one pixel wide.
        const auto x0 = (float) (w * note.on / sequence->lengthTicks), x1 = (float) (w * note.off / sequence->lengthTicks);
        g.setColour (laneColour (*this, note.padIndex));
        g.fillRoundedRectangle (x0, (float) (note.lane * (laneHeight + 4)), juce::jmax (1.0f, x1 - x0), (float) laneHeight, laneHeight / 4.0f);
    }
}

void PadTimeline::paint (juce::Graphics& g)
{
    maquillage::StylableAudioTimelineComponent::paint (g);
    if (length <= 0.0)
        return;
    const auto b = marginY;
    const auto inner = getLocalBounds().toFloat().reduced (b);
    if (isRegionShown())
        paintRegion (g, inner);
    else if (displayEditor != 0)
        paintEnvelope (g, inner);
}

void PadTimeline::paintRegion (juce::Graphics& g, juce::Rectangle<float> inner)
{
    // Outside loop-tempo editing this view appears for a locked envelope, whose start and end are
    // then shown as the bounds.
    const auto from = editLoopBpmMode ? regionStart : (double) envelope.start;
    const auto to = editLoopBpmMode ? regionStart + regionLength : (double) envelope.end;
    const auto x0 = inner.getX() + inner.getWidth() * (float) from, x1 = inner.getX() + inner.getWidth() * (float) to;
    g.setColour (markerColour.withAlpha (0.5f));
    // Shades what lies outside the bounds: everything left of x0, then everything right of x1.
    g.fillRect (inner.withRight (x0));
    g.fillRect (inner.withLeft (x1));
    g.setColour (markerColour);
    g.fillRect (x0 - 1.5f, inner.getY(), 3.0f, inner.getHeight());
    g.fillRect (x1 - 1.5f, inner.getY(), 3.0f, inner.getHeight());
}

void PadTimeline::paintEnvelope (juce::Graphics& g, juce::Rectangle<float> inner)
{
    // Five points serve six sliders, because sustain has no time of its own: it is the height
    // shared by the decay and release points. Heights are subtracted from the bottom as y grows
    // downwards.
    const auto a = envelope.toAbsolute (inner.getWidth(), inner.getHeight());
    const auto x = inner.getX(), top = inner.getY(), bottom = inner.getBottom();
    const juce::Point<float> points[] = { { x + a.start, bottom }, { x + a.attack, top }, { x + a.decay, bottom - a.sustain },
                                          { x + a.release, bottom - a.sustain }, { x + a.end, bottom } };
    juce::Path line;
    line.startNewSubPath (points[0]);
    for (int i = 1; i < 5; ++i)
        line.lineTo (points[i]);
    g.setColour (envelopeColour);
    g.strokePath (line, juce::PathStrokeType (1.5f));

    // The selected property's points are ringed: start, end, attack, decay (2 and 3), sustain, release.
    const bool selected[] = { selectedProperty == 0, selectedProperty == 2, selectedProperty == 3 || selectedProperty == 4,
                              selectedProperty == 4 || selectedProperty == 5, selectedProperty == 1 };
    // Radii, not diameters. The larger one matches the thumb half size that layOutSliders sets,
    // apart from rounding.
    const auto big = getWidth() / 20.0f, small = getWidth() / 30.0f;
    for (int i = 0; i < 5; ++i)
    {
        // Set again for every point, because ringing a selected one leaves the marker colour
        // behind.
        g.setColour (envelopeColour);
        g.drawEllipse (juce::Rectangle<float> (2 * big, 2 * big).withCentre (points[i]), 1.0f);
        if (selected[i])
        {
            g.setColour (markerColour);
            g.drawEllipse (juce::Rectangle<float> (2 * small, 2 * small).withCentre (points[i]), 1.0f);
        }
    }
}

} // namespace marlowfen_program
