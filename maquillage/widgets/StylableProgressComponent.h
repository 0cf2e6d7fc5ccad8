#pragma once

#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutColor.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/PlaceholderString.h"
#include "maquillage/widgets/PeriodicAnimation.h"

#include <optional>

namespace maquillage
{

/** The widget of "progress" elements: a self-drawn indicator of one normal value (or, without
    one, of the time) in one of fifteen styles: spinner, pulsing bars, sine wave, ring, pies, level
    meters with coloured ranges and a fading peak, beat clocks and lines. Value changes repaint at
    most once per tick of the shared timer. Message thread only. */
class StylableProgressComponent : public juce::Component,
                                  public ComponentAdditionalBehaviour,
                                  public juce::Timer,
                                  private LiveInstanceCount<StylableProgressComponent>
{
public:
    enum Style
    {
        spinner = 0,
        waveBar,
        sinusoid,
        circle,
        pie,
        squarePie,
        vumeterH,
        vumeterV,
        clock,
        clockWithActiveFirstBeat,
        clockWithInactiveHandStyle,
        clockWithoutHand,
        line,
        terminatedLine,
        terminatedArrow
    };

    struct ColourRange
    {
        float min = 0.0f, max = 0.0f;
        juce::Colour colour;
    };

    StylableProgressComponent();
    ~StylableProgressComponent() override;

    juce::String getTagName() const override { return "progress"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    bool applyTemplateArguments (const juce::StringPairArray& values) override;
    bool hasTemplatePlaceholders() const override { return expectedText.hasPlaceholders(); }
    void getTemplateKeys (juce::StringArray& keys) const override { keys.addArray (expectedText.getPlaceholderKeys()); }
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    void invokeMethod (const juce::String& method, const juce::String& argument) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void setStyle (const juce::String& name);
    void setBarCount (int count);
    void setBarPeriod (double milliseconds);
    bool setOnSharedTimer (bool on);

    /** "min:0;max:0.5;value:ff00ff00": pairs separated by ";" (double quotes protect), missing or
        unreadable bounds 0, a missing colour transparent black. */
    static ColourRange parseColourRange (const juce::String& text);

    /** Inserted before the ranges whose minimum is at or above its maximum. */
    void addColourRange (ColourRange range);

    int getStyle() const noexcept { return style; }
    int getBarCount() const noexcept { return barCount; }
    double getValue() const noexcept { return value; }
    bool isShownNow() const noexcept { return isShown; }
    bool isActiveNow() const noexcept { return isActive; }
    bool isOnTimer() const noexcept { return isOnSharedTimer; }
    bool isPeakShown() const noexcept { return isPeakVisible; }
    double getPeakValue() const noexcept { return peakValue; }
    const juce::Array<ColourRange>& getColourRanges() const noexcept { return colourRanges; }

    /** The millisecond counter the drawings use; tests set it for fixed pictures. */
    std::function<double()> clockMs = [] { return (double) juce::Time::getMillisecondCounter(); };

    static constexpr int maxBarCount = 128;

private:
    void readParam (const juce::String& name, const juce::String& text, const juce::XmlElement& param);
    void rebuildClockPaths();
    bool hasShapedBorder() const;

    void drawSpinner (juce::Graphics& g, double t) const;
    void drawWaveBars (juce::Graphics& g, double t) const;
    void drawSinusoid (juce::Graphics& g, double t) const;
    void drawRingOrPie (juce::Graphics& g, double t) const;
    void drawMeter (juce::Graphics& g, double t);
    void drawMeterPeak (juce::Graphics& g, bool vertical) const;
    void drawClock (juce::Graphics& g, double t) const;
    void drawLine (juce::Graphics& g, double t) const;

    BorderPainter borderPainter;
    BackgroundPainter backgroundPainter;
    LayoutColor fillColour, colour, colourOver, colourActive, colourActiveOver, colourDisabled, colourActiveDisabled;
    int style = spinner;
    int barCount = -1;
    int minBarHeight = 0;
    int barTimeOffset = 50;
    double barPeriod = 0.1;
    PeriodicAnimation barAnimation, ringAnimation;
    double value = -2.0;
    juce::Array<ColourRange> colourRanges;
    double peakTimeMs = 0.0; // of clockMs
    double peakValue = -1.0;
    double previousValue = -1.0;
    bool isPeakVisible = false;
    bool isOnSharedTimer = false;
    bool isActive = false;
    bool isShown = true;
    bool roundedBorder = false;
    std::optional<control::ControlValue> expectedString;
    PlaceholderString expectedText;
    juce::String lastString;
    juce::Path handPath, segmentsPath;
};

} // namespace maquillage
