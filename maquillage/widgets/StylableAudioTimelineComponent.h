#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace maquillage
{

/** The widget of "audioTimeline" elements: the waveform of an audio clip inside a margin, with a
    one-pixel position marker. Whoever shows a clip derives it: it sets the waveform (drawn from
    peak data the audio side already holds, so nothing decodes the clip again on the message
    thread) and the length, hands readers over from a worker thread, and fills the hooks. A Normal
    control value is the play position. Painting and timers: message thread; handReaderOver: any
    thread. */
class StylableAudioTimelineComponent : public juce::Component,
                                       public ComponentAdditionalBehaviour,
                                       public juce::MultiTimer,
                                       public juce::ChangeListener,
                                       public juce::AsyncUpdater,
                                       private LiveInstanceCount<StylableAudioTimelineComponent>
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void timelineUpdated (StylableAudioTimelineComponent*) {}
        virtual void timelineContentChanged (StylableAudioTimelineComponent*) {}
    };

    /** The drawing of a clip's levels; it broadcasts a change whenever more of it is known. */
    class Waveform : public juce::ChangeBroadcaster
    {
    public:
        /** The clip to show from now on (null for none); hash names it. */
        virtual void setReader (juce::AudioFormatReader* reader, juce::int64 hash) = 0;
        virtual void drawChannels (juce::Graphics& g, juce::Rectangle<int> area, double startSeconds, double endSeconds,
                                   float verticalZoom) = 0;
        virtual double getTotalLength() const = 0;
    };

    enum TimerIds
    {
        refreshOnceTimer = 0,
        positionTimer = 1,
        contentTimer = 2
    };

    static constexpr int refreshIntervalMs = 33;

    StylableAudioTimelineComponent();
    ~StylableAudioTimelineComponent() override;

    juce::String getTagName() const override { return "audioTimeline"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;

    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    /** Nothing when the text is the one shown already, whatever the flags. */
    void setSource (const juce::String& text, bool flagA, bool flagB, bool useAlternative);
    void setMirrored (bool shouldBeMirrored);

    /** 0..1 of the width; while it moves a timer refreshes, and one refresh follows its stop. */
    void setPosition (double newPosition);
    double getPosition() const noexcept { return position; }

    /** Any thread: the reader is installed on the message thread; the previous one goes to
        releaseReader. */
    void handReaderOver (juce::AudioFormatReader* reader);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override;

    const juce::Image& getWaveformImage() const noexcept { return waveformImage; }
    float getMarginX() const noexcept { return marginX; }
    juce::int64 getReaderCount() const noexcept { return readerCount; }

protected:
    virtual void readElement (const juce::XmlElement*) {}
    virtual void sourceChanged() {}
    virtual void releaseReader (juce::AudioFormatReader**) {}
    virtual void renderWaveform();
    virtual void renderAlternative() {}

    /** The waveform at the size of the rectangle (the whole component when it is empty). */
    juce::Image render (juce::Rectangle<int> area);

    void notifyUpdated();
    void notifyContentChanged();
    void notifyLayoutHolder();

    juce::CriticalSection renderLock, readerLock;
    juce::AudioFormatReader* currentReader = nullptr;
    juce::AudioFormatReader* pendingReader = nullptr;
    double length = 0.0;
    juce::String sourceText;
    bool sourceFlagA = false, sourceFlagB = false;
    bool useAlternativeRender = false;
    bool mirrored = false;
    bool dirty = false;
    double position = 0.0;
    juce::int64 readerCount = 0;
    juce::Colour waveformColour { 0xffff0000 };
    juce::Colour backgroundColour { 0x00000000 };
    float marginX = 0.0f, marginY = 0.0f;
    juce::Colour spareColour { 0xffffffff };
    juce::Colour markerColour { 0xffff0000 };
    juce::Image waveformImage;
    /** Not owned; the subclass keeps it alive as long as the widget. */
    void setWaveform (Waveform* newWaveform);
    Waveform* waveform = nullptr;

private:
    juce::Array<Listener*> listeners;
};

} // namespace maquillage
