/*
 * Draws a button whose look follows one number, the product state: a text label for the three
 * special values and a filling ring for the rest. setState stores the state and works out the time
 * left on the calling thread, then asks for an update; handleAsyncUpdate applies it to the
 * component on the message thread. The state is atomic so that painting reads it without a lock,
 * while speedLock guards the speed samples, the last report's time and the tooltip text.
 */
#include "engine/packs/PriceButon.h"

#include <numeric>

namespace marlowfen_engine
{

namespace price_button
{
const juce::Colour actionBlue (0xff0076ff);
constexpr std::size_t maxSpeedSamples = 10;
constexpr double absent = -1.0, importing = -2.0, inLibrary = 1.0;
} // namespace price_button

PriceButon::PriceButon() : juce::Button ("PriceButon"), lastUpdate (juce::Time::getCurrentTime())
{
}

PriceButon::~PriceButon()
{
    // An update still pending must not reach a button that is being destroyed.
    cancelPendingUpdate();
}

void PriceButon::reset()
{
    state = price_button::absent;
    // At -1 handleAsyncUpdate leaves the enabled state alone, until setActive has been called.
    activeMarker = -1;
    const juce::ScopedLock sl (speedLock);
    speedSamples.clear();
    pendingTooltip.clear();
}

void PriceButon::setLabel (const juce::String& text)
{
    setButtonText (text);

    if (auto* parent = getParentComponent())
        parent->resized();
}

void PriceButon::setActive (bool active)
{
    activeMarker = active ? 1 : 0;
    setEnabled (active);
}

juce::String PriceButon::getLabel() const
{
    const auto value = state.load();

    if (value == price_button::absent)
        return getButtonText();

    return juce::translate (value == price_button::importing ? "WAIT" : "OPEN");
}

int PriceButon::getLabelWidth() const
{
    return juce::roundToInt (font.getStringWidthFloat (getLabel()));
}

void PriceButon::setState (double value)
{
    {
        const juce::ScopedLock sl (speedLock);
        const auto now = juce::Time::getCurrentTime();
        const auto elapsed = (now - lastUpdate).inSeconds();

        // Two reports in the same instant say nothing about the speed.
        if (elapsed > 0.0)
            speedSamples.push_back ((value - state.load()) / elapsed);

        // Keeps the latest ten samples, so the estimate follows a change of speed yet is not
        // thrown by one odd report.
        while (speedSamples.size() > price_button::maxSpeedSamples)
            speedSamples.pop_front();

        const auto average = speedSamples.empty() ? 0.0
                                                  : std::accumulate (speedSamples.begin(), speedSamples.end(), 0.0)
                                                        / (double) speedSamples.size();
        // At 0.3 with an average of 0.05 per second, 0.7 / 0.05 gives 14 seconds. A stalled or
        // falling average gives no text, which also keeps the division away from zero, and neither
        // do the special states.
        pendingTooltip = average > 0.0 && value >= 0.0 && value < price_button::inLibrary
                             ? juce::RelativeTime ((1.0 - value) / average).getDescription (juce::translate ("Waiting"))
                                   + juce::translate (" remaining")
                             : juce::String();
        lastUpdate = now;
        state = value;
    }

    // Called after the lock is released. Reports that come faster than the message thread runs
    // merge into one update, which reads the newest state.
    triggerAsyncUpdate();
}

juce::String PriceButon::getPendingTooltip() const
{
    const juce::ScopedLock sl (speedLock);
    return pendingTooltip;
}

void PriceButon::handleAsyncUpdate()
{
    if (activeMarker.load() != -1)
        setEnabled (state.load() != price_button::importing);

    setTooltip (getPendingTooltip());
    repaint();
}

void PriceButon::paintButton (juce::Graphics& g, bool over, bool down)
{
    const auto value = state.load();

    if (value == price_button::absent || value == price_button::importing || value == price_button::inLibrary)
        paintLabel (g, over, down);
    else
        paintRing (g, over, down);
}

void PriceButon::paintLabel (juce::Graphics& g, bool over, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (price_button::actionBlue);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
    g.setColour (isEnabled() && (over || down) ? juce::Colours::white : price_button::actionBlue);
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 5.0f, 1.5f);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (getLabel(), getLocalBounds(), juce::Justification::centred, true);
}

void PriceButon::paintRing (juce::Graphics& g, bool over, bool down)
{
    const auto w = getWidth(), h = getHeight();
    // The circle is three pixels less than the height: in a 60 by 23 button it is 20 across and
    // starts at x = 21.
    const auto s = (float) (h - 3);
    const auto x = (float) juce::roundToInt (w * 0.5 - s * 0.5) + 1.0f;
    const juce::Rectangle<float> circle (x, 1.0f, s, s);
    g.setColour (price_button::actionBlue);
    g.drawEllipse (circle, 1.0f);

    juce::Path ring;
    // The arc starts at the top and runs clockwise, so 0.25 fills a quarter turn; a negative state
    // fills nothing.
    ring.addPieSegment (circle, 0.0f, (float) (juce::jmax (0.0, state.load()) * juce::MathConstants<double>::twoPi), 0.7f);
    g.setColour (juce::Colours::white);
    g.fillPath (ring);

    // The stop square in the middle, 9 pixels wide for a 20-pixel circle.
    const auto q = juce::roundToInt (s * 0.5) - 1;
    g.setColour (over || down ? juce::Colours::white : price_button::actionBlue);
    g.fillRect (juce::roundToInt (w * 0.5 - q * 0.5), juce::roundToInt (h * 0.5 - q * 0.5), q, q);
}

} // namespace marlowfen_engine
