#pragma once

#include "engine/media/AsyncReaderCreationCallback.h"
#include "engine/pads/PadSequence.h"
#include "engine/session/FocusedPad.h"
#include "program/marlowfen/AdsrSlider.h"
#include "program/marlowfen/PeakWaveform.h"
#include "services/settings/SettingsListener.h"

#include <optional>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** The pad editing panel's timeline: the focused pad's waveform (or, for a recorded sequence, its
    note lanes), its play region and its envelope as a line through draggable points. Dragging a
    point edits the focused pad's envelope, or its region in loop-tempo editing. The skin places it
    where the element "focused" + "loop" | "drum" + "PadTimeline" stands.

    It sits in the shell because it is both a skin widget and a view of the engine's focused pad.
    Message thread; a reader made by the media loader is handed over from any thread. */
class PadTimeline final : public maquillage::StylableAudioTimelineComponent,
                          public marlowfen_engine::FocusedPadView,
                          public marlowfen_engine::AsyncReaderCreationCallback,
                          private juce::Slider::Listener,
                          private settings::SettingsListener
{
public:
    enum SliderIndex { startSlider, attackSlider, decaySlider, sustainSlider, releaseSlider, endSlider, numSliders };
    /** While the clip's reader is still loading, what it has not loaded yet reads as silence: the
        timeline asks it this often whether it is done, then reads the levels again. */
    static constexpr int fillingReaderTimer = contentTimer + 1, fillingPollMs = 66;
    static constexpr const char* snapSettingKey = "ADSR edit snap";

    /** Shows the pad and registers itself with the layout manager under its element's name. The
        settings may be null (no snapping). */
    PadTimeline (marlowfen_engine::FocusedPad& pad, settings::SettingsManager* settings);
    ~PadTimeline() override;

    /** "focusedloopPadTimeline" for the main grid's focused pad, "focuseddrumPadTimeline" for the drumming grid's. */
    static juce::String elementName (int padKind);

    // What the pad and the settings make of the view; for the panel's tests and the painting.
    float getOneBeatFraction() const noexcept { return oneBeatFraction; }
    const marlowfen_engine::PadEnvelope& getEnvelope() const noexcept { return envelope; }
    bool isRegionShown() const noexcept { return editLoopBpmMode || ! envelopeEditable; }
    bool isEnvelopeDrawn() const noexcept { return ! isRegionShown() && displayEditor != 0; }
    AdsrSlider& getSlider (int index) { return *sliders[index]; }
    const std::optional<marlowfen_engine::PadSequence>& getSequence() const noexcept { return sequence; }
    /** Each complete note of the sequence: its pad and its span in ticks; a pad's lane follows the
        pads before it in number order. */
    struct Note
    {
        int padIndex, lane;
        double on, off;
    };
    std::vector<Note> getSequenceNotes() const;
    PeakWaveform& getWaveform() noexcept { return peaks; }

    void focusedPadChanged (marlowfen_engine::FocusedPad&) override;
    void selectedPropertyChanged (marlowfen_engine::FocusedPad&, int property) override;
    void editLoopBpmModeChanged (marlowfen_engine::FocusedPad&, bool on) override;
    void playPositionChanged (marlowfen_engine::FocusedPad&, double position) override;
    void asyncReaderCreated (juce::AudioFormatReader* reader, int errorCode, const juce::String& errorText) override;

    void applyStyle (const maquillage::LayoutComponentStyle& style, maquillage::SkinSource* skinSource, bool repaintNow) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void timerCallback (int timerId) override;

private:
    marlowfen_engine::FocusedPad& focusedPad;
    settings::SettingsManager* const settingsManager;
    PeakWaveform peaks;
    juce::int64 readerJob = 0;
    bool readerPending = false;
    std::optional<marlowfen_engine::PadSequence> sequence;
    marlowfen_engine::PadEnvelope envelope;
    float oneBeatFraction = 0.01f;
    double mediaBpm = 0.0, durationMs = 0.0, regionStart = 0.0, regionLength = 1.0;
    bool editLoopBpmMode = false, envelopeEditable = true, reversed = false, hasPicture = false, noSound = false, isSequence = false;
    juce::Colour envelopeColour { 0xffffffff };
    int selectedProperty = 0, displayEditor = 1;
    juce::OwnedArray<AdsrSlider> sliders;

    void readElement (const juce::XmlElement* element) override;
    void sourceChanged() override { loadMedia(); }
    void releaseReader (juce::AudioFormatReader** reader) override;
    void renderAlternative() override;

    void loadMedia();
    void cancelReaderRequest();
    /** Under the reader lock. */
    bool isCurrentReaderFilling() const;
    void updateOneBeatFraction();
    void updateSnapping();
    void layOutSliders();
    /** The envelope in absolute positions over the width and height given. */
    marlowfen_engine::PadEnvelope absoluteEnvelope (float width, float height) const;
    void paintRegion (juce::Graphics& g, juce::Rectangle<float> inner);
    void paintEnvelope (juce::Graphics& g, juce::Rectangle<float> inner);
    void sliderValueChanged (juce::Slider* slider) override;
    void settingChanged (settings::SettingsManager* manager, int id) override;
};

} // namespace marlowfen_program
