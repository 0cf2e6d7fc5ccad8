/*
 * Turns an element's style, text and state into painting, either drawing the text directly or
 * shifting a picture of it rendered beforehand. Text changes pass through the placeholder content
 * to textChanged, which measures the text and starts or stops the marquee. Changes that affect the
 * picture mark the painter dirty and repaint the owner; the next paint rebuilds the picture and
 * decides again whether it must scroll. The running timer is itself the scrolling state: it
 * advances scrollOffset and makes paintText use the picture.
 */
#include "maquillage/layout/TextPainter.h"

#include "maquillage/layout/Placeholders.h"

#include <cmath>

namespace maquillage
{

namespace TextPainterHelpers
{

// With this alignment no icon is drawn, and a text with a font height is laid out by drawLines.
constexpr int leftTop = 0;
constexpr int centreCentre = 7;
constexpr int iconPlacement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;
constexpr juce::uint32 transparentWhite = 0x00ffffff;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** Capitalises the first character and every character that follows a blank. */
juce::String capitaliseWords (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    // Starts true for the first character. Only a space sets it again, and other letters stay as
    // they are: "play-list now" becomes "Play-list Now".
    bool afterBlank = true;

    for (auto c : text)
    {
        result += afterBlank ? juce::CharacterFunctions::toUpperCase (c) : c;
        afterBlank = c == ' ';
    }

    return result;
}

int widthOf (const juce::String& displayText, const juce::Font& font)
{
    // Rounds up and adds a spare pixel, so a measured 41.2 becomes 43.
    return displayText.isEmpty() ? 0 : (int) std::ceil (font.getStringWidthFloat (displayText)) + 1;
}

} // namespace TextPainterHelpers

TextPainter::TextPainter (juce::Component* newOwner, const LayoutComponentStyle& style, const juce::String& newText) : owner (newOwner)
{
    // The style must come first, because setText leads to textChanged, which measures with the
    // style's height and case transformation. Called from a constructor, this runs the version of
    // this class even when a derived class overrides it.
    applyStyle (style);
    setText (newText, false);
}

void TextPainter::applyStyle (const LayoutComponentStyle& style, bool)
{
    colour = style.color;
    colourOver = style.colorOver;
    colourDisabled = style.colorDisabled;
    colourActive = style.colorActive;
    colourActiveOver = style.colorActiveOver;
    colourActiveDisabled = style.colorActiveDisabled;
    textAlign = style.textAlign;
    textElipsis = style.textElipsis;
    textTransform = style.textTransform;
    fontFamily = style.fontFamily;
    fontHeight = style.fontHeight;
    fontStyle = style.fontStyle;
    desaturateIcon = style.effect.getValue().joinIntoString (",") == "desaturate-icon";

    if (fontFamily.isSet() && fontFamily.getValue().isNotEmpty())
    {
        font.reset();

        // A relative height is only known once the size is; without a height the painter's is used.
        if (fontHeight.isSet() && fontHeight.isAbsolute())
            font = juce::Font (fontFamily.getValue(), (float) fontHeight.getValue(), fontStyle.getValue());
    }

    paddingTop = style.paddingTop.getValue();
    paddingBottom = style.paddingBottom.getValue();
    paddingLeft = style.paddingLeft.getValue();
    paddingRight = style.paddingRight.getValue();
}

void TextPainter::setSize (int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;

    width = newWidth;
    height = newHeight;

    // Needs the new width and height stored first, since getFontHeight takes its percentage from
    // them.
    if (fontHeight.isRelative() && fontFamily.isSet() && fontFamily.getValue().isNotEmpty())
        font = juce::Font (fontFamily.getValue(), getFontHeight(), fontStyle.getValue());

    if (scrolls())
    {
        markDirty();
        setScrollSpeed (scrollSpeed);
        // Judges by the picture of the old size; the next paint rebuilds it and decides again.
        updateMarquee();
    }
}

void TextPainter::setText (const juce::String& newText, bool force)
{
    if (content.setText (newText, force))
        textChanged (newText);
}

void TextPainter::setPlainText (const juce::String& newText, bool force)
{
    if (content.setPlainText (newText, force))
        textChanged (newText);
}

void TextPainter::retakeText()
{
    // Forced, because the same text would otherwise count as unchanged. Plain text is taken again
    // as plain text, so that its braces don't turn into placeholders.
    content.isPlainText() ? setPlainText (content.getText(), true) : setText (getWrittenText(), true);
}

void TextPainter::textChanged (const juce::String& writtenText)
{
    using namespace TextPainterHelpers;

    // Measured before the placeholders are resolved, in the height as written.
    textWidth = fontHeight.isSet() ? widthOf (transformed (writtenText), juce::Font ((float) fontHeight.getValue(), fontStyle.getValue())) : -1;

    if (scrolls())
    {
        markDirty();
        scrollOffset = 0;
        setScrollSpeed (scrollSpeed);

        // The picture still shows the previous text here, and before the first paint there is
        // none, so this choice is provisional until rebuildMarqueeImage runs.
        if (marqueeNeeded())
            startMarquee (true);
        else
            stopMarquee (false);
    }
    else
    {
        stopMarquee (false);
    }
}

juce::String TextPainter::transformed (const juce::String& original) const
{
    switch (textTransform.getValue())
    {
        case 1: return TextPainterHelpers::capitaliseWords (original);
        case 2: return original.toUpperCase();
        case 3: return original.toLowerCase();
        default: return original;
    }
}

juce::String TextPainter::getDisplayText() const
{
    return transformed (content.getText());
}

bool TextPainter::applyTemplateArguments (const juce::StringPairArray& values)
{
    // A copy, not a reference, so that it still holds the old text for the comparison at the end.
    const auto before = content.getText();

    for (const auto& key : values.getAllKeys())
        templateValues.set (key, values[key]);

    // Passes all values merged so far, so arguments may arrive over several calls. The text is
    // measured as its template, with the keys still in it.
    if (content.applyValues (templateValues))
        textChanged (content.getTemplateText());

    return content.getText() != before;
}

void TextPainter::setStates (bool isMouseOver, bool isActive)
{
    if (isMouseOver == mouseOver && isActive == active)
        return;

    mouseOver = isMouseOver;
    active = isActive;

    // Only a scrolling text asks for a repaint, because its colour is baked into the picture.
    // Otherwise the new state shows at the owner's next paint, which the caller has to bring
    // about.
    if (scrolls())
    {
        markDirty();
        setScrollSpeed (scrollSpeed);
        repaintOwner();
    }
}

void TextPainter::setActive (bool isActive)
{
    if (isActive == active)
        return;

    active = isActive;

    if (scrolls())
        markDirty();
}

void TextPainter::setDisabled (bool isDisabled)
{
    if (isDisabled == disabled)
        return;

    disabled = isDisabled;
    markDirty();
}

void TextPainter::setIcon (const juce::Image& newIcon)
{
    icon = newIcon;

    if (desaturateIcon && icon.isValid())
    {
        // juce::Image shares its pixels between copies, so desaturating without createCopy would
        // turn the caller's image grey too.
        icon = icon.createCopy();
        icon.desaturate();
    }
}

void TextPainter::setIconDrawable (const juce::Drawable* drawable)
{
    // The painter owns a copy, so the caller's drawable may go away; null removes the icon.
    iconDrawable = drawable != nullptr ? drawable->createCopy() : nullptr;
}

float TextPainter::getFontHeight() const
{
    const auto number = (float) fontHeight.getValue();

    if (fontHeight.isAbsolute())
        return number;

    // A relative height is a percentage of the painter's height, or of its width in this case: 50
    // in a painter of 200 by 40 gives 100 here and 20 below.
    if (fontHeight.getUnit() == LayoutPosition::ownOtherSide && ! fontHeight.getRelativeToHeight())
        return number * (float) width / 100.0f;

    return number * (float) height / 100.0f;
}

void TextPainter::markDirty()
{
    dirty = true;
    repaintOwner();
}

void TextPainter::repaintOwner()
{
    if (auto* component = owner.getComponent())
        component->repaint();
}

juce::Font TextPainter::fontForPainting() const
{
    if (font)
        return *font;

    // Without a font height the text is as tall as the painter.
    const auto fontSize = fontHeight.isSet() ? getFontHeight() : (float) height;

    if (fontFamily.getValue().isNotEmpty())
        return juce::Font (fontFamily.getValue(), fontSize, fontStyle.getValue());

    return juce::Font (fontSize, fontStyle.getValue());
}

juce::Colour TextPainter::stateColour (bool withActiveDisabled) const
{
    // The order goes from the most specific state to the plain colour, and an unset colour falls
    // through to the next test: an active painter under the mouse without colourActiveOver uses
    // colourActive.
    if (withActiveDisabled && active && disabled && colourActiveDisabled.isSet())
        return colourActiveDisabled.getValue();

    if (disabled && colourDisabled.isSet())
        return colourDisabled.getValue();

    if (active && mouseOver && colourActiveOver.isSet())
        return colourActiveOver.getValue();

    if (active && colourActive.isSet())
        return colourActive.getValue();

    if (mouseOver && colourOver.isSet())
        return colourOver.getValue();

    return colour.getValue();
}

void TextPainter::paint (juce::Graphics& g, bool drawText, bool drawIcon)
{
    // Rebuilding waits until here, so several changes between two paints cost one picture. It
    // comes before the early return below, so the marquee is kept up to date even when nothing is
    // drawn.
    if (dirty)
    {
        dirty = false;
        rebuildMarqueeImage();
    }

    // An empty or unresolved text suppresses the icon as well.
    if (content.isEmpty() || ! content.isResolved())
        return;

    if (drawIcon && textAlign.getValue() != TextPainterHelpers::leftTop && paintIcon (g, drawText))
        return;

    if (drawText)
        paintText (g);
}

bool TextPainter::paintIcon (juce::Graphics& g, bool drawText)
{
    using namespace TextPainterHelpers;

    const juce::RectanglePlacement placement (iconPlacement);

    if (icon.isValid())
    {
        // Beside a text the image gets a box a little wider than high, 50 by 38 at a height of 40;
        // alone it gets the whole painter. The placement shrinks a large image but never enlarges
        // a small one.
        const auto area = drawText ? juce::Rectangle<int> (2, 1, height * 5 / 4, height - 2) : juce::Rectangle<int> (width, height);
        g.drawImageWithin (icon, area.getX(), area.getY(), area.getWidth(), area.getHeight(), placement, false);
    }

    if (iconDrawable == nullptr)
        return false;

    if (! drawText)
    {
        iconDrawable->drawWithin (g, juce::Rectangle<float> ((float) width, (float) height), placement, 1.0f);
        return true;
    }

    // A square between the vertical paddings: height 40 with paddings 4 and 6 gives 30. The text
    // isn't moved aside for it, so the style's left padding has to leave the room.
    const auto side = (float) (height - paddingTop - paddingBottom);
    iconDrawable->drawWithin (g, juce::Rectangle<float> ((float) paddingLeft, (float) paddingTop, side, side), placement, 1.0f);
    return false;
}

void TextPainter::paintText (juce::Graphics& g)
{
    using namespace TextPainterHelpers;

    const auto paintFont = fontForPainting();
    const auto display = getDisplayText();
    const auto justification = juce::Justification (textAlign.toJustification());
    const auto horizontal = paddingLeft + paddingRight;
    const auto vertical = paddingTop + paddingBottom;
    const auto paintColour = stateColour (true);
    g.setFont (paintFont);
    g.setColour (paintColour);

    // Tested first, so a style without a font height is squeezed onto one line and never wraps or
    // scrolls.
    if (! fontHeight.isSet())
    {
        g.drawFittedText (display, paddingLeft, paddingTop, width - horizontal, height - vertical, justification, 1, 0.0f);
        return;
    }

    if (textAlign.getValue() == leftTop)
    {
        drawLines (g, paintFont, display, paddingLeft, paddingTop + juce::roundToInt (paintFont.getAscent()), width - horizontal + 1);
        return;
    }

    // True from the moment the timer starts, so the picture is already shown during the delay
    // before it moves.
    if (isScrolling())
    {
        paintMarquee (g);
        return;
    }

    // Wraps only when more than two lines fit: with a font height of 14 the painter must be higher
    // than 28.
    if (textAlign.getValue() == centreCentre && (float) height > 2.0f * paintFont.getHeight())
    {
        juce::AttributedString attributed;
        attributed.append (display, paintFont, paintColour);
        attributed.setJustification (justification);
        const auto box = juce::Rectangle<float> ((float) paddingLeft, (float) paddingTop, (float) (width - horizontal + 1), (float) (height - vertical + 1));
        juce::TextLayout layout;
        layout.createLayout (attributed, box.getWidth());
        layout.draw (g, box);
        return;
    }

    g.drawText (display, paddingLeft, paddingTop, width - horizontal, height - vertical, justification, textElipsis.getValue() == 1);
}

void TextPainter::drawLines (juce::Graphics& g, const juce::Font& paintFont, const juce::String& text, int x, int baseline,
                             int maximumWidth)
{
    if (text.isEmpty() || x >= g.getClipBounds().getRight())
        return;

    // Every input of the layout is compared here and stored below; a new input must be added in
    // both places, or old glyphs would be drawn.
    if (! lines.valid || lines.x != x || lines.baseline != baseline || lines.maximumWidth != maximumWidth || lines.text != text
        || lines.font != paintFont)
    {
        lines.glyphs.clear();
        lines.glyphs.addJustifiedText (paintFont, text, (float) x, (float) baseline, (float) maximumWidth, juce::Justification::left, 0.0f);
        lines.font = paintFont;
        lines.text = text;
        lines.x = x;
        lines.baseline = baseline;
        lines.maximumWidth = maximumWidth;
        lines.valid = true;
    }

    lines.glyphs.draw (g);
}

double TextPainter::scale()
{
    // Made on first use; it exists wherever a message manager does.
    return (double) juce::Desktop::getInstance().getGlobalScaleFactor();
}

void TextPainter::rebuildMarqueeImage()
{
    using namespace TextPainterHelpers;

    if (! scrolls() || width <= 0 || height <= 0)
    {
        scrollImage.reset();
        return;
    }

    const auto s = scale();
    const auto imageWidth = (int) juce::jlimit (1.0, (double) maxMarqueeWidth, (double) juce::jmax (width, textWidth) * s + marqueeGap);
    const auto imageHeight = (int) juce::jlimit (1.0, (double) maxMarqueeHeight, (double) height * s);

    // A picture of the right size is reused and a new one isn't cleared on creation, so the clear
    // below is needed in both cases.
    if (! scrollImage || scrollImage->getWidth() != imageWidth || scrollImage->getHeight() != imageHeight)
        scrollImage = juce::Image (juce::Image::ARGB, imageWidth, imageHeight, false);

    scrollImage->clear (scrollImage->getBounds(), juce::Colour (transparentWhite));

    juce::Graphics g (*scrollImage);
    g.setColour (stateColour (false));
    g.setFont (font ? *font : juce::Font (fontHeight.isSet() ? (float) (getFontHeight() * s) : (float) imageHeight, fontStyle.getValue()));

    const auto centred = textWidth >= width && imageWidth == width && textWidth >= 0;
    const auto x = centred ? (width - textWidth) / 2 : 0;
    const auto boxWidth = textWidth >= 0 ? (int) (textWidth * s) : width;
    g.drawText (getDisplayText(), x, 0, boxWidth, imageHeight, juce::Justification (textAlign.toJustification()), false);

    // The scrolling period depends on the picture's width.
    setScrollSpeed (scrollSpeed);
    // Must follow setScrollSpeed, which sets the start time to now; startMarquee then moves it
    // ahead by the delay, so the text rests at its present progress before going on.
    updateMarquee();
}

bool TextPainter::marqueeNeeded() const
{
    // The picture holds a gap after the text; only a text wider than the painter scrolls.
    return scrolls() && scrollImage.has_value() && (double) scrollImage->getWidth() / scale() - marqueeGap > (double) width;
}

void TextPainter::updateMarquee()
{
    // At scale 1 in a painter 100 wide, a text of 150 makes a picture of 170, and 170 - 20 exceeds
    // 100, so it scrolls. A text of 80 makes one of 120, which leaves exactly 100, and it stays
    // still.
    if (marqueeNeeded())
        startMarquee (true);
    else
        stopMarquee (true);
}

void TextPainter::startMarquee (bool delayed)
{
    if (! marqueeNeeded())
    {
        stopTimer();
        return;
    }

    if (! isTimerRunning())
        startTimer (marqueeTimerMs);

    const auto t = TextPainterHelpers::now();
    scrollAnimation.startTime = delayed ? t + marqueeDelayMs : t - pauseTime + scrollAnimation.startTime;
}

void TextPainter::stopMarquee (bool reset)
{
    pauseTime = TextPainterHelpers::now();
    stopTimer();

    if (reset)
        scrollOffset = 0;
}

double TextPainter::periodMs() const
{
    if (! scrollImage || scrollSpeed <= 0.0)
        return 0.0;

    // The time for one full round: a picture of 170 pixels at 40 pixels per second takes 4250 ms.
    return (double) scrollImage->getWidth() / scale() / scrollSpeed * 1000.0;
}

void TextPainter::setScrollSpeed (double pixelsPerSecond)
{
    scrollSpeed = pixelsPerSecond;

    // Without a picture only the speed is kept; rebuildMarqueeImage calls this again once there is
    // one.
    if (! scrollImage)
        return;

    const auto t = TextPainterHelpers::now();
    const auto period = periodMs();
    // Read before the start time is overwritten, or the distance scrolled since then would be
    // lost.
    scrollAnimation.startProgress = getScrollProgress (t);
    scrollAnimation.startTime = t;
    scrollAnimation.offset = 0.0;
    scrollAnimation.rate = period > 0.0 ? 1000.0 / period : 0.0;
}

double TextPainter::getScrollProgress (double timeMs) const
{
    const auto period = periodMs();

    // A start time in the future, as the delay sets it, holds the progress still. The rate serves
    // only as a sign of whether anything moves.
    if (timeMs < scrollAnimation.startTime || scrollAnimation.rate == 0.0 || period <= 0.0)
        return scrollAnimation.startProgress;

    // With a period of 4250 ms and a start progress of 0.5, 3000 ms later gives 2125 + 3000 =
    // 5125, which wraps to 875, a progress of about 0.21.
    const auto elapsed = (scrollAnimation.offset + scrollAnimation.startProgress) * period + (timeMs - scrollAnimation.startTime);
    return juce::jlimit (0.0, 1.0, std::fmod (elapsed, period) / period);
}

void TextPainter::timerCallback()
{
    if (! scrollImage)
        return;

    const auto offset = (int) std::lround (getScrollProgress (TextPainterHelpers::now()) * (double) scrollImage->getWidth() / scale());

    // At the default speed a tick moves the text by 0.8 pixels, so some ticks leave the rounded
    // offset unchanged and need no repaint.
    if (offset != scrollOffset)
    {
        scrollOffset = offset;
        repaintOwner();
    }
}

void TextPainter::paintMarquee (juce::Graphics& g) const
{
    if (! scrollImage)
        return;

    const auto s = (float) scale();
    // In the owner's pixels, like scrollOffset: with 170 shown, an offset of 100 and a painter 100
    // wide, 70 remain, so the second copy starts at x = 70.
    const auto shownWidth = (float) scrollImage->getWidth() / s;
    g.drawImageTransformed (*scrollImage, juce::AffineTransform::scale (1.0f / s).translated ((float) -scrollOffset, 0.0f));

    // The text wraps around: its start follows its end.
    if (shownWidth - (float) scrollOffset < (float) width)
        g.drawImageTransformed (*scrollImage, juce::AffineTransform::scale (1.0f / s).translated (shownWidth - (float) scrollOffset, 0.0f));
}

} // namespace maquillage
