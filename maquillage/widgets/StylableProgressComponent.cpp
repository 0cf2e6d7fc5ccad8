/*
 * Draws a progress value in one of many shapes, from a spinner or bars to meters, clocks and
 * lines. A negative value means that the progress is unknown, and the shapes that show a value
 * then run on a clock-driven phase instead. Settings arrive as params in initialise or later
 * through invokeMethod, and both end in the same setters, which call resized when cached paths may
 * be stale. Incoming values are stored and the component joins a shared timer; the next tick takes
 * it off again and asks for a repaint, so several values between two ticks cost one drawing. A
 * text value can show or hide the drawing, and a logic value switches between active and inactive
 * colours.
 */
#include "maquillage/widgets/StylableProgressComponent.h"

#include "maquillage/layout/ColourExpression.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/widgets/MutualisedTimer.h"
#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{
namespace
{

// A name's position is the style number that setStyle stores and paint switches on, so the order
// must match the style constants. The search skips entry 0.
const char* const styleNames[] = { "",
                                   "WaveBar",
                                   "Sinusoid",
                                   "Circle",
                                   "Pie",
                                   "SquarePie",
                                   "VumeterH",
                                   "VumeterV",
                                   "Clock",
                                   "ClockWithActiveFirstBeat",
                                   "ClockWithInactiveHandStyle",
                                   "ClockWithoutHand",
                                   "Line",
                                   "TerminatedLine",
                                   "TerminatedArrow" };

constexpr double twoPi = juce::MathConstants<double>::twoPi;

// An unset source leaves the target as it was, which lets calls be chained from the weakest to the
// strongest choice.
void copyIfSet (LayoutColor& target, const LayoutColor& source)
{
    if (source.isSet())
        target = source;
}

// The corner is cut to whole pixels: 101 by 60 gives a square of 60 at x = 20, not 20.5.
juce::Rectangle<float> centredSquare (int width, int height)
{
    const auto m = (float) juce::jmin (width, height);
    return { (float) (int) (width / 2.0f - m / 2.0f), (float) (int) (height / 2.0f - m / 2.0f), m, m };
}

} // namespace

StylableProgressComponent::StylableProgressComponent()
{
    setPaintingIsUnclipped (true);
    const auto now = clockMs();
    barAnimation = { now, 0.0, 0.0, 2.0 };
    // Both animations share one time origin, and setBarPeriod changes them together.
    ringAnimation = barAnimation;
}

StylableProgressComponent::~StylableProgressComponent()
{
    // The timer outlives this component and must not keep a pointer to it.
    MutualisedTimer::getInstance().remove (this);
}

void StylableProgressComponent::initialise (const LayoutComponentStyle& newStyle, const juce::String&, SkinSource* skinSource,
                                            GuiActionManager*, const juce::XmlElement* element)
{
    if (element != nullptr)
        for (auto* param : element->getChildWithTagNameIterator ("param"))
            if (param->hasAttribute ("name") && param->hasAttribute ("value"))
                readParam (param->getStringAttribute ("name"), param->getStringAttribute ("value"), *param);

    // Comes after the params and runs even without an element.
    applyStyle (newStyle, skinSource, false);
}

void StylableProgressComponent::readParam (const juce::String& name, const juce::String& text, const juce::XmlElement& param)
{
    if (name == "style")
        setStyle (text);
    else if (name == "isActive")
        isActive = param.getBoolAttribute ("value", false);
    else if (name == "barCount")
        setBarCount (readStyleInt (text));
    else if (name == "minBarHeight")
        minBarHeight = readStyleSize (text);
    else if (name == "barTimeOffset")
        barTimeOffset = readStyleSize (text);
    else if (name == "barPeriod")
        setBarPeriod (readWidgetNumber (text));
    else if (name == "color")
        addColourRange ({ finiteOrZero ((float) param.getDoubleAttribute ("min", 0.0)),
                          finiteOrZero ((float) param.getDoubleAttribute ("max", 0.0)), parseColourExpression (text) });
    else if (name == "stringControlValue")
    {
        expectedText.setText (text, true);
        // Once this is set, incoming text decides whether the drawing is shown; before that, text
        // is only remembered.
        expectedString = control::ControlValue::string (expectedText.getText());
    }
}

void StylableProgressComponent::applyStyle (const LayoutComponentStyle& newStyle, SkinSource* skinSource, bool repaintNow)
{
    fillColour = newStyle.backgroundColor;
    colour = newStyle.color;
    colourOver = newStyle.colorOver;
    colourActive = newStyle.colorActive;
    colourActiveOver = newStyle.colorActiveOver;
    // The order sets the priority: the disabled colour wins over the hover colour, and with
    // neither set the earlier colour stays.
    copyIfSet (colourDisabled, newStyle.colorOver);
    copyIfSet (colourDisabled, newStyle.colorDisabled);
    copyIfSet (colourActiveDisabled, newStyle.colorActiveOver);
    copyIfSet (colourActiveDisabled, newStyle.colorActiveDisabled);
    borderPainter.applyStyle (newStyle);
    backgroundPainter.applyStyle (newStyle, skinSource, false);
    roundedBorder = newStyle.borderRadiusTopLeft.getValue() > 0 || newStyle.borderRadiusTopRight.getValue() > 0
                    || newStyle.borderRadiusBottomLeft.getValue() > 0 || newStyle.borderRadiusBottomRight.getValue() > 0;

    if (repaintNow)
        requestRepaint (this);
}

// Rounded corners without a border do not count, so paint then neither clips nor draws a border.
bool StylableProgressComponent::hasShapedBorder() const
{
    return roundedBorder && borderPainter.hasBorder();
}

bool StylableProgressComponent::applyTemplateArguments (const juce::StringPairArray& values)
{
    if (! expectedText.hasPlaceholders())
        return false;

    const auto before = expectedText.getText();
    expectedText.applyValues (values);
    expectedString = control::ControlValue::string (expectedText.getText());
    // Plays the last received text again, so that visibility follows the new expected text without
    // waiting for another message.
    setControlValue ({}, control::ControlValue::string (lastString));
    return expectedText.getText() != before;
}

void StylableProgressComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& received)
{
    if (received.isNormal())
    {
        // A NaN fails this comparison and is dropped, as is a repeated value.
        if (std::abs (received.getNormal() - value) > std::numeric_limits<double>::epsilon())
        {
            value = received.getNormal();

            // While hidden the value is only stored; paint reads it when the component is next
            // drawn.
            if (isShowing())
                setOnSharedTimer (true);
        }

        return;
    }

    if (received.isString())
    {
        const auto* text = received.getString();
        lastString = text != nullptr ? *text : juce::String();

        // The text is stored above even when nothing is expected yet, because
        // applyTemplateArguments replays it.
        if (! expectedString.has_value())
            return;

        const auto show = lastString == expectedText.getText();

        if (show != isShown)
        {
            isShown = show;
            setOnSharedTimer (true);
        }

        return;
    }

    if (received.isLogic())
    {
        isActive = received.getLogic();
        setOnSharedTimer (true);
        requestRepaint (this);
    }
}

// Changes settings at run time. An unknown method changes nothing but still asks for a repaint.
// Since "color" adds to the existing ranges, a caller replacing them has to send "clearColors"
// first.
void StylableProgressComponent::invokeMethod (const juce::String& method, const juce::String& argument)
{
    if (method == "style")
        setStyle (argument);
    else if (method == "barCount")
        setBarCount (readStyleInt (argument));
    else if (method == "minBarHeight")
        minBarHeight = readStyleSize (argument);
    else if (method == "barTimeOffset")
        barTimeOffset = readStyleSize (argument);
    else if (method == "barPeriod")
        setBarPeriod (readWidgetNumber (argument));
    else if (method == "clearColors")
        colourRanges.clear();
    else if (method == "color")
        addColourRange (parseColourRange (argument));

    requestRepaint (this);
}

// An unknown name falls back to the spinner. The clock paths depend on the style, hence the call
// to resized, which rebuilds them.
void StylableProgressComponent::setStyle (const juce::String& name)
{
    style = spinner;

    for (int i = 1; i < (int) std::size (styleNames); ++i)
        if (name == styleNames[i])
            style = i;

    resized();
}

void StylableProgressComponent::setBarCount (int count)
{
    // A count above the maximum becomes 1, not the maximum. Zero and negative counts pass: the
    // wave bars then choose their own number and the clock has no segments.
    barCount = count > maxBarCount ? 1 : count;
    resized();
}

void StylableProgressComponent::setBarPeriod (double milliseconds)
{
    // A period that is no positive number would stop time, or fill the drawings with NaN.
    if (! std::isfinite (milliseconds) || milliseconds <= 0.0)
        return;

    barPeriod = milliseconds;
    const auto t = clockMs();

    for (auto* animation : { &barAnimation, &ringAnimation })
    {
        animation->startTime = t;
        animation->startPhase = animation->getPhase (t);
        // Milliseconds per cycle become cycles per second: 500 gives 2.
        animation->frequency = 1000.0 / milliseconds;
    }

    resized();
}

// Returns whether the state changed, which timerCallback uses to tell if a repaint was pending.
// The early return keeps the component from being added twice.
bool StylableProgressComponent::setOnSharedTimer (bool on)
{
    if (isOnSharedTimer == on)
        return false;

    isOnSharedTimer = on;

    if (on)
        MutualisedTimer::getInstance().add (this);
    else
        MutualisedTimer::getInstance().remove (this);

    return true;
}

void StylableProgressComponent::timerCallback()
{
    // The call stands first so that the component leaves the timer whatever the value is. A
    // negative value asks for a repaint even when none was pending, which keeps the animation
    // moving.
    if (setOnSharedTimer (false) || value < 0.0)
        requestRepaint (this);
}

// Keeps the ranges in ascending order, which drawMeter needs to stack them. With 0.5..1 present, a
// new 0..0.5 finds 0.5 >= 0.5 and goes before it. Overlaps are not checked.
void StylableProgressComponent::addColourRange (ColourRange range)
{
    // Binary search for the first range whose minimum is at or above the new maximum.
    int low = 0, high = colourRanges.size();

    while (low < high)
    {
        const auto middle = (low + high) / 2;

        if (colourRanges.getReference (middle).min >= range.max)
            high = middle;
        else
            low = middle + 1;
    }

    colourRanges.insert (low, range);
}

// Reads text such as "min:0;max:0.5;value:...". A quoted entry may contain semicolons, and only
// the first colon of a pair separates, so the value may hold more. Keys left out keep the defaults
// of ColourRange.
StylableProgressComponent::ColourRange StylableProgressComponent::parseColourRange (const juce::String& text)
{
    ColourRange range;
    juce::StringArray pairs;
    pairs.addTokens (text, ";", "\"");

    for (const auto& pair : pairs)
    {
        const auto key = pair.upToFirstOccurrenceOf (":", false, false).trim();
        const auto entry = pair.fromFirstOccurrenceOf (":", false, false).trim().unquoted();

        if (key == "min")
            range.min = readWidgetFloat (entry);
        else if (key == "max")
            range.max = readWidgetFloat (entry);
        else if (key == "value")
            range.colour = parseColourExpression (entry);
    }

    return range;
}

void StylableProgressComponent::resized()
{
    borderPainter.setSize (getWidth(), getHeight());
    backgroundPainter.setSize (getWidth(), getHeight());

    // Relies on the four clock styles having consecutive numbers.
    if (style >= clock && style <= clockWithoutHand)
        rebuildClockPaths();
}

void StylableProgressComponent::rebuildClockPaths()
{
    const auto square = centredSquare (getWidth(), getHeight());
    const auto m = square.getWidth();
    const auto x0 = square.getX(), y0 = square.getY();

    if (style != clockWithoutHand)
    {
        handPath.clear();
        // A hub and a hand pointing at twelve o'clock, which drawClock turns about the centre of
        // the square. For a square of 80 the hub is 20 wide, starting at 30, and the hand is 8
        // wide, reaching from 16 down to the centre at 40.
        handPath.addEllipse (x0 + 3.0f * m * 0.25f * 0.5f, y0 + 3.0f * m * 0.25f * 0.5f, m / 4.0f, m / 4.0f);
        handPath.addRectangle (x0 + (9.0f * m / 10.0f) * 0.5f, y0 + m / 2.0f - 3.0f * m / 10.0f, m / 10.0f, 3.0f * m / 10.0f);
    }

    segmentsPath.clear();

    // Returns with the path emptied, which also avoids dividing by zero below.
    if (barCount <= 0)
        return;

    const auto s = (float) (twoPi / barCount);

    // Each segment starts 0.05 radians late and ends 0.1 early, leaving a gap of 0.15 between
    // neighbours. With 4 bars the first runs from 0.05 to 1.47. The hole of 0.8 leaves a ring a
    // fifth of the radius thick.
    for (int i = 0; i < barCount; ++i)
        segmentsPath.addPieSegment (square, (float) i * s + 0.05f, (float) (i + 1) * s - 0.1f, 0.8f);
}

void StylableProgressComponent::paint (juce::Graphics& g)
{
    const auto shaped = hasShapedBorder();

    // The clip must be set before anything is filled, or the fill and the background would show
    // outside the rounded corners. The border comes last, so it lies on top.
    if (shaped)
    {
        auto outline = borderPainter.buildPath (true);
        outline.closeSubPath();
        g.reduceClipRegion (outline);
    }

    if (fillColour.isSet())
    {
        g.setColour (fillColour.getValue());
        g.fillRect (getLocalBounds());
    }

    backgroundPainter.paint (g);

    // A hidden component still shows its fill and background.
    if (! isShown)
        return;

    // Read once, so the parts of a drawing use the same moment for their phases.
    const auto t = clockMs();

    switch (style)
    {
        case waveBar: drawWaveBars (g, t); break;
        case sinusoid: drawSinusoid (g, t); break;
        case circle:
        case pie:
        case squarePie: drawRingOrPie (g, t); break;
        case vumeterH:
        case vumeterV: drawMeter (g, t); break;
        case clock:
        case clockWithActiveFirstBeat:
        case clockWithInactiveHandStyle:
        case clockWithoutHand: drawClock (g, t); break;
        case line:
        case terminatedLine:
        case terminatedArrow: drawLine (g, t); break;
        default: drawSpinner (g, t); break;
    }

    if (shaped)
        borderPainter.paint (g);
}

void StylableProgressComponent::drawSpinner (juce::Graphics& g, double t) const
{
    const auto r = 0.4f * (float) juce::jmin (getWidth(), getHeight());
    const auto thickness = 0.15f * r;
    juce::Path spoke;
    spoke.addRoundedRectangle (0.4f * r, -thickness / 2.0f, r - 0.4f * r, thickness, thickness / 2.0f);
    // The step changes every 100 ms, so a turn takes 1.2 seconds. At t = 250 the step is 2 and k0
    // is 10: spoke 1 gets 12/12 of the alpha and spoke 2 gets 1/12, so the bright spoke leads and
    // a fading tail follows.
    const auto step = ((juce::int64) t / 100) % 12;
    const auto k0 = (int) (12 - step);

    for (int i = 0; i < 12; ++i)
    {
        g.setColour (colour.getValue().withMultipliedAlpha ((float) (((i + k0) % 12) + 1) / 12.0f));
        // The spoke lies to the right of the origin, so it must be rotated before it is moved to
        // the centre.
        g.fillPath (spoke, juce::AffineTransform::rotation ((float) i * 0.5235988f).translated (getWidth() / 2.0f, getHeight() / 2.0f));
    }
}

void StylableProgressComponent::drawWaveBars (juce::Graphics& g, double t) const
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    const auto n = barCount > 0 ? barCount : juce::roundToInt (width / 6.0f);

    if (n <= 0)
        return;

    // One pixel of each bar's share is the gap. At width 65 with 10 bars, b is 5 and the row
    // starts at (65 - 60 + 1) / 2 = 3, which centres it.
    const auto b = (float) (int) (width / (float) n - 1.0f);
    auto x = (float) juce::roundToInt ((width - (float) n * (b + 1.0f) + 1.0f) * 0.5f);
    auto tb = t;
    g.setColour (colour.getValue());

    // Each bar reads the animation barTimeOffset later than the one before, which makes the
    // heights travel along the row.
    for (int i = 0; i < n; ++i, tb += barTimeOffset, x += b + 1.0f)
    {
        const auto p = barAnimation.getPhase (tb);
        // Folds the phase into a triangle: 0.25 and 0.75 both give 0.5, so a bar rises and falls
        // at the same speed. At height 40 that is 20 pixels, unless minBarHeight is larger.
        const auto tri = p < 0.5 ? 2.0 * p : 2.0 - 2.0 * p;
        const auto h = juce::jmax (minBarHeight, juce::roundToInt (height * tri));
        g.fillRect (x, (float) (int) ((height - (float) h) * 0.5f), b, (float) h);
    }
}

void StylableProgressComponent::drawSinusoid (juce::Graphics& g, double t) const
{
    const auto height = getHeight();
    // Room for the circles at the wave's end: at height 45, c is 10, a is 7 and span is 31, so the
    // wave stays between 7 and 38 and a circle of diameter 10 still fits at either extreme.
    const auto c = juce::roundToInt (height * 20 / 100.0) + 1;
    const auto a = juce::roundToInt (c * 0.5) + 2;
    const auto span = juce::roundToInt ((double) (height - c - 4));
    const auto length = (int) (getWidth() - juce::roundToInt (c * 0.5) - 2);

    if (length <= 0)
        return;

    juce::Path wave;
    auto lastY = 0;

    for (int x = 0; x < length; x += 4)
    {
        // Draws barCount full waves over the length. The sine is shifted from -1..1 to 0..span
        // before the top margin is added. lastY is kept because the circles below sit at the end
        // of the wave.
        lastY = (int) (span * std::sin (x * twoPi / length * barCount + t / barPeriod) * 0.5 + span * 0.5 + a);

        if (x == 0)
            wave.startNewSubPath ((float) x, (float) lastY);
        else
            wave.lineTo ((float) x, (float) lastY);
    }

    g.setColour (colour.getValue());
    g.strokePath (wave, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    for (int i = 0; i < 3; ++i)
    {
        const auto ph = i * juce::MathConstants<double>::pi + t / 1000.0;
        // The fractional part grows from 0 to 1 each second, so a circle swells to nearly c and
        // starts again; the offset by i keeps the three out of step.
        const auto d = (float) (int) ((ph - std::floor (ph)) * c);
        g.setColour (colour.getValue().withAlpha (0.4f + 0.3f * (float) i));
        g.drawEllipse ((float) length - d / 2.0f, (float) lastY - d / 2.0f, d, d, 2.0f);
    }
}

void StylableProgressComponent::drawRingOrPie (juce::Graphics& g, double t) const
{
    const auto turning = ringAnimation.getPhase (t) * twoPi;
    juce::Path shape;
    g.setColour (colour.getValue());

    if (style == circle)
    {
        const auto from = value < 0.0 ? turning : 0.0;
        // With an unknown value an arc of about 330 degrees turns, and its gap shows the movement.
        // Otherwise the arc grows from twelve o'clock: 0.25 ends at 1.57 radians.
        const auto to = value < 0.0 ? turning + 5.7595867 : value * twoPi;
        shape.addPieSegment (centredSquare (getWidth(), getHeight()), (float) from, (float) to, 0.9f);
    }
    else
    {
        // The square pie uses an ellipse twice the component's size, wide enough to reach its
        // corners, so a full value covers the whole rectangle.
        const auto area = style == pie ? centredSquare (getWidth(), getHeight())
                                       : juce::Rectangle<float> (-getWidth() / 2.0f, -getHeight() / 2.0f, 2.0f * getWidth(), 2.0f * getHeight());
        shape.addPieSegment (area, 0.0f, (float) (value < 0.0 ? turning : value * twoPi), 0.0f);
    }

    g.fillPath (shape);
}

void StylableProgressComponent::drawMeter (juce::Graphics& g, double t)
{
    // Only exactly -1 starts the animation here; other negative values, like zero, draw nothing
    // and leave the peak state untouched.
    const auto v = value == -1.0 ? ringAnimation.getPhase (t) : value;

    if (v <= 0.0)
        return;

    // Expiry is tested before the new value, so a rise in the same call can show the peak again.
    if (t - peakTimeMs > 1000.0)
        isPeakVisible = false;

    // Any rise sets a new peak, even below the old one: after a peak of 0.8 and a fall to 0.3, a
    // value of 0.4 moves the mark to 0.4 and restarts its second.
    if (v > peakValue || v > previousValue)
    {
        isPeakVisible = true;
        peakValue = v;
        peakTimeMs = t;
    }

    previousValue = v;
    const auto vertical = style == vumeterV;
    const auto width = (double) getWidth(), height = (double) getHeight();

    if (colourRanges.isEmpty())
    {
        g.setColour (colour.getValue());

        if (vertical)
        {
            const auto top = juce::roundToInt (height - height * v);
            g.fillRect (0, top, getWidth(), getHeight() - top);
        }
        else
        {
            g.fillRect (0, 0, juce::roundToInt (width * v), getHeight());
        }
    }

    // Shares the value out over the ranges. With 0..0.6 and 0.6..1, v = 0.8 and width 100, the
    // first takes 60 pixels and the second the remaining 20, starting at 60. The offset starts at
    // 0 and grows by whole ranges, so colours match their values when the ranges start at 0 and
    // adjoin.
    auto remaining = v;
    auto offset = 0;

    for (const auto& range : colourRanges)
    {
        if (range.min > v)
            continue;

        const auto part = juce::jmin (remaining, (double) (range.max - range.min));
        remaining -= part;
        g.setColour (range.colour);

        if (vertical)
        {
            const auto h = juce::roundToInt (height * part);
            g.fillRect (0, getHeight() - offset - h, getWidth(), h);
            offset += (int) ((range.max - range.min) * height);
        }
        else
        {
            g.fillRect (offset, 0, juce::roundToInt (part * width), getHeight());
            offset += (int) ((range.max - range.min) * width);
        }
    }

    if (isPeakVisible)
        drawMeterPeak (g, vertical);
}

void StylableProgressComponent::drawMeterPeak (juce::Graphics& g, bool vertical) const
{
    auto peakColour = colour.getValue();

    if (! colourRanges.isEmpty())
    {
        // The upper limit is excluded, so a peak on a shared limit takes the colour of the higher
        // range. A peak in no range draws no mark.
        const auto* found = std::find_if (colourRanges.begin(), colourRanges.end(),
                                          [this] (const ColourRange& r) { return r.min <= peakValue && peakValue < r.max; });

        if (found == colourRanges.end())
            return;

        peakColour = found->colour;
    }

    const auto elapsed = clockMs() - peakTimeMs;
    // The mark fades over one second, with alpha 0.75 after 250 ms; the lower limit keeps a late
    // repaint from giving a negative alpha.
    g.setColour (peakColour.brighter (0.7f).withAlpha ((float) juce::jmax (0.0, 1.0 - elapsed / 1000.0)));

    if (vertical)
        g.drawHorizontalLine (juce::roundToInt (getHeight() - getHeight() * peakValue), 0.0f, (float) getWidth());
    else
        g.drawVerticalLine (juce::roundToInt (getWidth() * peakValue), 0.0f, (float) getHeight());
}

void StylableProgressComponent::drawClock (juce::Graphics& g, double t) const
{
    const auto a = value < 0.0 ? ringAnimation.getPhase (t) * twoPi : value * twoPi;
    g.setColour ((isActive ? colourOver : colourDisabled).getValue());
    g.fillPath (segmentsPath);

    if (style == clockWithoutHand)
        return;

    const auto square = centredSquare (getWidth(), getHeight());

    if (barCount > 0)
    {
        const auto s = twoPi / barCount;
        // With 4 bars and a value of 0.3 the angle is 1.885 and s is 1.571, so sector 1 lights up.
        // A value of 1 gives sector 4, which does not exist, and the test below leaves the ring
        // unlit.
        const auto sector = (int) std::floor (a / s);

        if (sector >= 0 && sector < barCount)
        {
            juce::Path highlighted;
            // The margins and the hole must equal those in rebuildClockPaths, so that the
            // highlight covers its segment exactly.
            highlighted.addPieSegment (square, (float) (sector * s + 0.05), (float) ((sector + 1) * s - 0.1), 0.8f);
            g.setColour ((isActive ? colourActiveOver : colourActiveDisabled).getValue());
            g.fillPath (highlighted);
        }
    }

    auto handColour = colourActive.getValue();

    // In this style the hand keeps the active colour during the first sector only.
    if (style == clockWithActiveFirstBeat && barCount > 0 && a > twoPi / barCount)
        handColour = colour.getValue();
    else if (style == clockWithInactiveHandStyle && ! isActive)
        handColour = colour.getValue();

    g.setColour (handColour);
    g.fillPath (handPath, juce::AffineTransform::rotation ((float) a, square.getCentreX(), square.getCentreY()));
}

void StylableProgressComponent::drawLine (juce::Graphics& g, double t) const
{
    const auto width = getWidth(), height = getHeight();
    const auto k = juce::jmax (2, juce::roundToInt (height * 8 / 100.0));
    // At 100 by 50, k is 4 and the length 90, so the line runs from 5 to 95 and leaves one pixel
    // free before each end mark. The lower limit of 0 covers components narrower than the marks.
    const auto length = juce::jmax (0, width - (2 * k + 2));
    const auto x1 = 1 + k;
    const auto top = juce::roundToInt (height / 2.0 - k / 2.0);
    const auto barTop = juce::roundToInt (height / 2.0 - 3.0 * k / 2.0);
    const auto v = value < 0.0 ? ringAnimation.getPhase (t) : value;
    const auto centre = (float) height / 2.0f;
    const juce::Line<float> arrow ((float) x1, centre, (float) (x1 + length), centre);

    g.setColour ((isActive ? colourOver : colourDisabled).getValue());

    if (style == terminatedArrow)
        g.drawArrow (arrow, (float) k, 3.0f * (float) k, 3.0f * (float) k);
    else
        g.fillRect (x1, top, length, k);

    if (style != line)
    {
        g.fillRect (0, barTop, k, 3 * k);
        g.fillRect (width - k, barTop, k, 3 * k);
    }

    g.setColour ((isActive ? colourActiveOver : colourActiveDisabled).getValue());
    const auto done = (int) (length * v);

    // Draws the same arrow again in the active colour, clipped to the finished part, so the head
    // is coloured only as far as the progress reaches. The saved state takes the clip off again.
    if (style == terminatedArrow)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (x1, 0, done, height);
        g.drawArrow (arrow, (float) k, 3.0f * (float) k, 3.0f * (float) k);
    }
    else
    {
        g.fillRect (x1, top, done, k);
    }
}

} // namespace maquillage
