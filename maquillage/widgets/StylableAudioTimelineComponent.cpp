/*
 * Draws an audio waveform from a cached image and moves a marker over it. Changes of style, size,
 * mirroring, reader or levels set a dirty flag, and the next paint renders the image anew, so
 * several changes between two paints cost one rendering. Position changes leave the image alone
 * and are shown by a timer. New readers come in through a locked pointer and an asynchronous
 * update that installs them on the message thread.
 */
#include "maquillage/widgets/StylableAudioTimelineComponent.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/TimedRepainter.h"

namespace maquillage
{

StylableAudioTimelineComponent::StylableAudioTimelineComponent()
{
    setPaintingIsUnclipped (true);
}

StylableAudioTimelineComponent::~StylableAudioTimelineComponent()
{
    // A pending update would otherwise call into a dead object. The waveform has to be alive here,
    // because this listener is taken off it.
    cancelPendingUpdate();
    setWaveform (nullptr);
}

void StylableAudioTimelineComponent::setWaveform (Waveform* newWaveform)
{
    if (waveform != nullptr)
        waveform->removeChangeListener (this);

    waveform = newWaveform;

    if (waveform != nullptr)
        waveform->addChangeListener (this);
}

void StylableAudioTimelineComponent::initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* skinSource,
                                                 GuiActionManager*, const juce::XmlElement* element)
{
    // The hook reads the element first, so what it sets is in place when applyStyle marks the
    // image dirty.
    readElement (element);
    applyStyle (style, skinSource, false);
}

void StylableAudioTimelineComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*, bool)
{
    if (style.color.isSet())
        waveformColour = style.color.getValue();

    if (style.backgroundColor.isSet())
        backgroundColour = style.backgroundColor.getValue();

    // The waveform colour is part of the cached image, so a new one needs a new rendering.
    dirty = true;
    notifyLayoutHolder();
    requestRepaint (this);
}

void StylableAudioTimelineComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    if (value.isNormal())
        setPosition (value.getNormal());
}

void StylableAudioTimelineComponent::notifyLayoutHolder()
{
    if (auto* holder = dynamic_cast<LayoutComponent*> (getParentComponent()))
        holder->sendContentChanged();
}

void StylableAudioTimelineComponent::notifyUpdated()
{
    const juce::Component::SafePointer<juce::Component> alive (this);

    // Backwards and with a size check, since a listener may remove itself or others, or delete the
    // widget, during its call. With 3 listeners, if the one at index 2 removes itself and the one
    // at index 1, index 1 is skipped and index 0 is still called.
    for (int i = listeners.size(); --i >= 0 && alive != nullptr;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->timelineUpdated (this);
}

void StylableAudioTimelineComponent::notifyContentChanged()
{
    const juce::Component::SafePointer<juce::Component> alive (this);

    for (int i = listeners.size(); --i >= 0 && alive != nullptr;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->timelineContentChanged (this);
}

void StylableAudioTimelineComponent::setSource (const juce::String& text, bool flagA, bool flagB, bool useAlternative)
{
    if (text == sourceText)
        return;

    sourceText = text;
    sourceFlagA = flagA;
    sourceFlagB = flagB;
    useAlternativeRender = useAlternative;
    sourceChanged();
}

void StylableAudioTimelineComponent::setMirrored (bool shouldBeMirrored)
{
    if (mirrored == shouldBeMirrored)
        return;

    mirrored = shouldBeMirrored;
    // The flip is drawn into the image by render, so the cached one is out of date.
    dirty = true;
    notifyLayoutHolder();
    notifyContentChanged();
    notifyUpdated();

    if (! isTimerRunning (refreshOnceTimer))
        startTimer (refreshOnceTimer, refreshIntervalMs);
}

void StylableAudioTimelineComponent::setPosition (double newPosition)
{
    if (! std::isfinite (newPosition))
        return;

    const auto changed = std::abs (newPosition - position) > std::numeric_limits<double>::epsilon();

    if (changed)
        position = newPosition;

    // The first new position starts the repeating timer, later ones just store the value, and a
    // repeated value ends it with one last refresh. From rest at 0, the calls 0.2, 0.3, 0.3 start,
    // store and stop.
    if (changed && ! isTimerRunning (positionTimer))
    {
        startTimer (positionTimer, refreshIntervalMs);
    }
    else if (! changed && isTimerRunning (positionTimer))
    {
        stopTimer (positionTimer);
        startTimer (refreshOnceTimer, refreshIntervalMs);
    }
}

void StylableAudioTimelineComponent::handReaderOver (juce::AudioFormatReader* reader)
{
    {
        const juce::ScopedLock guard (readerLock);
        pendingReader = reader;
    }

    triggerAsyncUpdate();
}

void StylableAudioTimelineComponent::handleAsyncUpdate()
{
    {
        const juce::ScopedLock guard (readerLock);
        releaseReader (&currentReader);
        currentReader = pendingReader;
        pendingReader = nullptr;

        // The running count serves as the hash, so each reader installed gets a new number.
        if (currentReader != nullptr && waveform != nullptr)
            waveform->setReader (currentReader, ++readerCount);
        else if (currentReader != nullptr)
            ++readerCount;
    }

    dirty = true;
    notifyContentChanged();
    notifyUpdated();
}

void StylableAudioTimelineComponent::resized()
{
    dirty = true;
    // Both margins come from the width: 400 pixels give 400 / 20 * 0.5 + 1 = 11.
    marginX = marginY = (float) (getWidth() / 20.0 * 0.5 + 1.0);

    // A timer already running is left alone, so a stream of resizes cannot keep putting the
    // refresh off.
    if (! isTimerRunning (refreshOnceTimer))
        startTimer (refreshOnceTimer, refreshIntervalMs);
}

void StylableAudioTimelineComponent::timerCallback (int timerId)
{
    if (timerId == refreshOnceTimer)
        stopTimer (refreshOnceTimer);

    if (timerId == refreshOnceTimer || timerId == positionTimer)
    {
        requestRepaint (this);
        notifyLayoutHolder();
        notifyUpdated();
    }
    else if (timerId == contentTimer)
    {
        requestRepaint (this);
        notifyLayoutHolder();
        notifyContentChanged();
        notifyUpdated();
    }
}

void StylableAudioTimelineComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    dirty = true;
    requestRepaint (this);
    notifyContentChanged();
}

void StylableAudioTimelineComponent::renderWaveform()
{
    const auto m = (int) marginX;
    // Twice the inner size, which paint then scales down: 400 by 100 with a margin of 11 gives an
    // image of 756 by 156.
    waveformImage = render ({ 0, 0, 2 * juce::jmax (0, getWidth() - 2 * m), 2 * juce::jmax (0, getHeight() - 2 * m) });
}

juce::Image StylableAudioTimelineComponent::render (juce::Rectangle<int> area)
{
    if (area.isEmpty())
    {
        // With no room inside the margins the image covers the whole component, and paint then has
        // to use no margin either.
        marginY = 0.0f;
        area = getLocalBounds();

        if (area.isEmpty())
            return {};
    }

    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);

    if (length <= 0.0 || waveform == nullptr)
        return image;

    juce::Graphics g (image);
    g.setColour (waveformColour);

    // Mirrors about the middle: in an image 756 wide, x = 0 lands at 756.
    if (mirrored)
        g.addTransform (juce::AffineTransform::scale (-1.0f, 1.0f, area.getWidth() / 2.0f, 0.0f));

    waveform->drawChannels (g, area, 0.0, waveform->getTotalLength(), 1.0f);
    return image;
}

void StylableAudioTimelineComponent::paint (juce::Graphics& g)
{
    if (dirty)
    {
        // Cleared before rendering, so a change reported meanwhile marks the image dirty again.
        dirty = false;
        const juce::ScopedLock guard (renderLock);

        if (useAlternativeRender)
            renderAlternative();
        else
            renderWaveform();
    }

    g.fillAll (backgroundColour);

    if (length <= 0.0)
        return;

    const auto m = (int) marginY;
    const auto inner = juce::Rectangle<int> (m, m, getWidth() - 2 * m, getHeight() - 2 * m);

    if (waveformImage.isValid() && ! inner.isEmpty())
        g.drawImage (waveformImage, inner.toFloat(), juce::RectanglePlacement::centred);

    // At 0 no marker is drawn. At 0.5, in a width of 400 with margin 11, it stands at 378 * 0.5 +
    // 11 = 200.
    if (position > 0.0 && position <= 1.0)
    {
        g.setColour (markerColour);
        g.fillRect (juce::roundToInt (juce::jmax (0, getWidth() - 2 * m) * position) + m, m, 1, juce::jmax (0, getHeight() - 2 * m));
    }
}

} // namespace maquillage
