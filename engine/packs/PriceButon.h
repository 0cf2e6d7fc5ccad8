#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <deque>

namespace marlowfen_engine
{

/** A store row's action button: "DOWNLOAD" while the pack is absent, a ring that fills while it
    downloads (with the time left as its tooltip), "WAIT" (disabled) while it is imported and "OPEN"
    once it is in the library. setState may come from a download thread; the button changes on the
    message thread. */
class PriceButon : public juce::Button,
                   private juce::AsyncUpdater
{
public:
    PriceButon();
    ~PriceButon() override;

    /** Back to "absent", not yet set up by a row. */
    void reset();
    /** The text shown while absent; the row lays out again, as the width follows the label. */
    void setLabel (const juce::String& text);
    void setActive (bool active);

    /** The text for the state: the label while absent, "WAIT" while importing, else "OPEN". */
    juce::String getLabel() const;
    int getLabelWidth() const;

    /** A product state of the store. Any thread. */
    void setState (double value);
    double getState() const noexcept { return state.load(); }
    /** The time left, as the tooltip will show it: empty while nothing is known. */
    juce::String getPendingTooltip() const;

    void paintButton (juce::Graphics&, bool over, bool down) override;

private:
    void handleAsyncUpdate() override;
    void paintLabel (juce::Graphics&, bool over, bool down);
    void paintRing (juce::Graphics&, bool over, bool down);

    std::atomic<double> state { -1.0 };
    std::atomic<int> activeMarker { -1 };
    juce::Font font;
    juce::CriticalSection speedLock;
    juce::Time lastUpdate;
    std::deque<double> speedSamples;
    juce::String pendingTooltip;
};

} // namespace marlowfen_engine
