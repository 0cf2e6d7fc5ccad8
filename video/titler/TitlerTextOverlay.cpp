/*
 * Turns a text into a picture and sizes the panel that shows it, from one style shared by every
 * instance. Setters for what is drawn store into the style and go through setText, which takes the
 * overlay, renders, shows the picture and lays out again; the opacity needs only the layout. A
 * style change redraws just the object it was made through, and others pick it up when they next
 * render or lay out. Once per frame setViewportSize follows the output's size and moves the
 * overlay's scroll.
 */
#include "video/titler/TitlerTextOverlay.h"

#include "base/vice/PictureFromOutside.h"
#include "base/vice/TextUtilities.h"
#include "video/titler/TitlerLayout.h"

#include <OGRE/Overlay/OgreOverlay.h>

#include <cmath>
#include <cstring>

namespace video
{

namespace titler_text_overlay
{
/** The style of every text overlay, kept while none exists. Render thread only. */
struct Style
{
    juce::String fontName { "Arial" };
    int fontStyle = juce::Font::plain;
    float fontSize = 1.0f, outlineWidth = 0.0f, opacity = 1.0f, positionX = 0.5f, positionY = 0.5f;
    int justification = TitlerLayout::centred;
    juce::Colour textColour { juce::Colours::white }, outlineColour { juce::Colours::black };
    bool scrolling = false; // the text moved at the last frame
};

Style& style()
{
    static Style shared;
    return shared;
}

void storeFinite (float& stored, double value)
{
    // NaN and infinities are dropped, so the previous value stays in force.
    if (std::isfinite (value))
        stored = (float) value;
}

constexpr int maxLineWidth = 10000;
constexpr int titleCharactersInName = 128;
/** A title is a few lines. Laying out millions of letters would hold the render thread for
    seconds only to find that their picture is too big, so a longer text is refused unread. */
constexpr int maxTitleCharacters = 10000;

/** The text as strictly valid UTF-8, each malformed sequence shown as U+FFFD; none when it has
    more bytes than a title's letters can take. A caller may hand over a text made from bytes it
    never checked, whose sequence cut off at the end the toolkit's text functions read past the
    text's end: its bytes are counted and checked as they are held, without decoding them. */
juce::String checkedText (const juce::String& text)
{
    const char* bytes = text.toRawUTF8();
    const auto size = std::strlen (bytes);
    // UTF-8 takes at most 4 bytes a character, so the limit is 40000 bytes. A text of 20000 ASCII
    // letters still passes here and is stopped by the length test in renderText.
    if (size > (size_t) maxTitleCharacters * 4)
        return {};
    return vice::textFromOutside (bytes, size, vice::InvalidUtf8::replace).value_or (juce::String());
}
} // namespace titler_text_overlay

TitlerTextOverlay::TitlerTextOverlay() : TitlerOverlay ("TITLERTEXT", "TITLERTEXT_OVERLAY", 11) {}

// These three only store: the opacity is applied by the next relayout, the positions are read by
// the next setViewportSize.
void TitlerTextOverlay::storeOpacity (double value) { titler_text_overlay::storeFinite (titler_text_overlay::style().opacity, value); }
void TitlerTextOverlay::storePositionX (double value) { titler_text_overlay::storeFinite (titler_text_overlay::style().positionX, value); }
void TitlerTextOverlay::storePositionY (double value) { titler_text_overlay::storeFinite (titler_text_overlay::style().positionY, value); }
juce::String TitlerTextOverlay::getFontName() { return titler_text_overlay::style().fontName; }
int TitlerTextOverlay::getFontStyle() { return titler_text_overlay::style().fontStyle; }
float TitlerTextOverlay::getFontSize() { return titler_text_overlay::style().fontSize; }
float TitlerTextOverlay::getOutlineWidth() { return titler_text_overlay::style().outlineWidth; }
float TitlerTextOverlay::getOpacity() { return titler_text_overlay::style().opacity; }
float TitlerTextOverlay::getPositionX() { return titler_text_overlay::style().positionX; }
float TitlerTextOverlay::getPositionY() { return titler_text_overlay::style().positionY; }
int TitlerTextOverlay::getJustification() { return titler_text_overlay::style().justification; }
juce::String TitlerTextOverlay::getTextColour() { return titler_text_overlay::style().textColour.toString(); }
juce::String TitlerTextOverlay::getOutlineColour() { return titler_text_overlay::style().outlineColour.toString(); }

void TitlerTextOverlay::setText (const juce::String& newText)
{
    takeOverlay();
    text = titler_text_overlay::checkedText (newText);
    const auto picture = renderText();
    // Only the first 128 characters go into the name, which keeps it short for a long title.
    showPicture ("titlerText_", text.substring (0, titler_text_overlay::titleCharactersInName).toStdString(),
                 picture.has_value() ? &*picture : nullptr);
    relayout();
}

std::optional<BgraPicture> TitlerTextOverlay::renderText()
{
    using namespace titler_text_overlay;
    const auto& s = style();
    // A size of 0.1 gives 40 pixels on an output 400 high, and 54 rather than 108 on one 1080
    // high.
    const auto fontHeight = s.fontSize * (float) viewportHeight * (viewportHeight > 500 ? 0.5f : 1.0f);
    // Written as a negated comparison so that NaN is refused too. The length is tested here
    // because the layout below is the costly part.
    if (! (fontHeight > 0.0f) || ! std::isfinite (fontHeight) || text.isEmpty() || text.length() > maxTitleCharacters)
        return std::nullopt;
    const juce::Font font (s.fontName, fontHeight, s.fontStyle);
    // A width of 0.5 at a font height of 54 gives a 2.7 pixel stroke; a negative width gives none.
    const auto outline = std::max (0.0f, s.outlineWidth / 10.0f * fontHeight);

    juce::GlyphArrangement measure;
    // This first layout only measures. Lines are set to the left because the final image width is
    // not known yet.
    measure.addJustifiedText (font, text, 0.0f, font.getAscent(), (float) maxLineWidth, juce::Justification::left);
    const auto box = measure.getBoundingBox (0, -1, true);
    // The picture grows by 1.1 times the outline: a box of 300 by 108 with a 2.7 outline becomes
    // 302.97 by 110.97, rounded to 303 by 111 pixels.
    const auto imageWidth = box.getWidth() + outline + outline / 10.0f, imageHeight = box.getHeight() + outline + outline / 10.0f;
    const auto lines = std::round (box.getHeight() / fontHeight);
    const auto width = juce::roundToInt (imageWidth), height = juce::roundToInt (imageHeight);
    // A text of thousands of lines at a large size would ask for gigabytes.
    if (! std::isfinite (imageWidth) || ! std::isfinite (imageHeight) || ! vice::PictureBounds::allows (width, height) || lines < 1.0f)
        return std::nullopt;

    // When several horizontal flags are set, left wins over centred and centred over right; with
    // none of them the lines are set to the left.
    const bool left = (s.justification & TitlerLayout::left) != 0, centred = ! left && (s.justification & TitlerLayout::horizontallyCentred) != 0,
               right = ! left && ! centred && (s.justification & TitlerLayout::right) != 0;
    const auto layout = centred ? juce::Justification::centred : right ? juce::Justification::right : juce::Justification::left;
    // Half of the stroke falls outside the letters, so text against a side is moved inwards by
    // that half to keep its outline within the image.
    const auto offset = left ? outline / 2.0f : right ? -outline / 2.0f : 0.0f;
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText (font, text, offset, font.getAscent(), imageWidth, layout);
    juce::Path path;
    glyphs.createPath (path);

    // The image starts out cleared, so all that the text leaves untouched stays transparent.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        // The inner scope ends the drawing before the pixels are read below.
        juce::Graphics g (image);
        if (outline > 0.0f)
        {
            // The stroke is centred on the letters' edges and drawn first, so the fill then covers
            // its inner half.
            g.setColour (s.outlineColour);
            g.strokePath (path, juce::PathStrokeType (outline));
        }
        g.setColour (s.textColour);
        g.fillPath (path);
    }
    // Units count in lines of text and keep the picture's proportions: 302.97 by 110.97 with 2
    // lines gives about 5.46 by 2. They change only after a successful render.
    widthUnits = imageWidth / imageHeight * lines;
    heightUnits = lines;
    return BgraPicture::fromImage (image);
}

void TitlerTextOverlay::setTextColour (const juce::String& colour)
{
    titler_text_overlay::style().textColour = juce::Colour::fromString (colour);
    rerender();
}

void TitlerTextOverlay::setOutlineColour (const juce::String& colour)
{
    titler_text_overlay::style().outlineColour = juce::Colour::fromString (colour);
    rerender();
}

void TitlerTextOverlay::setFontName (const juce::String& name)
{
    titler_text_overlay::style().fontName = name;
    rerender();
}

void TitlerTextOverlay::setFontStyle (int fontStyle)
{
    // Bits other than bold, italic and underlined are dropped.
    titler_text_overlay::style().fontStyle = fontStyle & (juce::Font::bold | juce::Font::italic | juce::Font::underlined);
    rerender();
}

void TitlerTextOverlay::setFontSize (double size)
{
    titler_text_overlay::storeFinite (titler_text_overlay::style().fontSize, size);
    rerender();
}

void TitlerTextOverlay::setOutlineWidth (double width)
{
    titler_text_overlay::storeFinite (titler_text_overlay::style().outlineWidth, width);
    rerender();
}

void TitlerTextOverlay::setJustification (int flags)
{
    // The flags align the lines inside the picture as well as placing the panel, so a new layout
    // alone would not do.
    titler_text_overlay::style().justification = flags;
    rerender();
}

void TitlerTextOverlay::setOpacity (double opacity)
{
    storeOpacity (opacity);
    relayout();
}

void TitlerTextOverlay::relayout()
{
    // A height of 0 would divide by zero below.
    if (viewportWidth == 0 || viewportHeight == 0)
        return;
    const auto& s = titler_text_overlay::style();
    TitlerOverlay::setOpacity (s.opacity);
    // The panel is relative to each side of the output, so the height is scaled by the aspect
    // ratio. With size 0.1 and 5.46 by 2 units on 1920 by 1080, the panel is 0.273 by 0.178, about
    // 524 by 192 pixels, which keeps the picture's proportions.
    placePanel ({ s.fontSize * widthUnits * 0.5f, s.fontSize * heightUnits * 0.5f * (float) viewportWidth / (float) viewportHeight },
                s.justification);
}

void TitlerTextOverlay::setViewportSize (double frameSeconds, int width, int height)
{
    auto& s = titler_text_overlay::style();
    if ((unsigned int) std::max (0, width) != viewportWidth || (unsigned int) std::max (0, height) != viewportHeight)
    {
        // Negative sizes count as 0. With a height of 0 the font height is 0 too, so the redraw
        // leaves no picture and the overlay hides.
        viewportWidth = (unsigned int) std::max (0, width);
        viewportHeight = (unsigned int) std::max (0, height);
        rerender();
    }
    if (s.positionX != 0.5f || s.positionY != 0.5f)
    {
        scroll (frameSeconds);
        // Remembers the movement, so that one more scroll call follows once both positions are 0.5
        // again.
        s.scrolling = true;
    }
    else if (s.scrolling)
    {
        scroll (frameSeconds); // back to where it stood
        s.scrolling = false;
    }
}

void TitlerTextOverlay::scroll (double frameSeconds)
{
    auto* overlay = getOverlay();
    if (overlay == nullptr)
        return;
    const auto& s = titler_text_overlay::style();
    const auto panel = getPanelBounds();
    const auto t = (float) frameSeconds;
    // Each step starts from the scroll held by the overlay itself, so it is shared with the other
    // holders and starts again from 0 when the overlay is recreated. The panel's size sets the
    // range on each axis.
    overlay->setScroll (TitlerLayout::scroll (overlay->getScrollX(), s.positionX, t, TitlerLayout::horizontalScrollRange (s.justification, panel.getWidth())),
                        TitlerLayout::scroll (overlay->getScrollY(), s.positionY, t, TitlerLayout::verticalScrollRange (s.justification, panel.getHeight())));
}

juce::Point<float> TitlerTextOverlay::getScroll() const
{
    auto* overlay = getOverlay();
    return overlay != nullptr ? juce::Point<float> (overlay->getScrollX(), overlay->getScrollY()) : juce::Point<float>();
}

bool TitlerTextOverlay::consumeChanged()
{
    // Asked first so that the flag is cleared even while the text scrolls.
    if (TitlerOverlay::consumeChanged())
        return true;
    return isShown() && (getPositionX() != 0.5f || getPositionY() != 0.5f);
}

} // namespace video
