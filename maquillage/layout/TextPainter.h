#pragma once

#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/PlaceholderString.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace maquillage
{

/** Draws the text (and an optional icon) of a skin widget from the element's style: colour per
    state, font, alignment, padding, case transformation, an ellipsis, or a marquee that scrolls a
    text too wide for the widget. The text may hold {{key}} placeholders filled from template
    arguments; until every one is filled the text is not drawn. Message thread only. */
class TextPainter : private juce::Timer, private LiveInstanceCount<TextPainter>
{
public:
    static constexpr int marqueeTimerMs = 20;
    static constexpr double marqueeDelayMs = 1500.0;
    static constexpr double defaultScrollSpeed = 40.0;

    /** Pixels between the end of a scrolling text and its start coming round again. */
    static constexpr double marqueeGap = 20.0;

    /** Marquee pictures are limited to this size; a longer text scrolls cut off. */
    static constexpr int maxMarqueeWidth = 8192;
    static constexpr int maxMarqueeHeight = 1024;

    TextPainter() = default;
    TextPainter (juce::Component* owner, const LayoutComponentStyle& style, const juce::String& text);
    ~TextPainter() override = default;

    /** The component repainted when the painter's look changes; not owned. */
    void setOwner (juce::Component* newOwner) { owner = newOwner; }

    virtual void applyStyle (const LayoutComponentStyle& style, bool = false);

    void setSize (int newWidth, int newHeight);

    /** Takes the text unless it equals the current one and force is false; placeholders in it are
        resolved from the template values received so far. */
    void setText (const juce::String& newText, bool force);
    /** Takes the text as it is, shown whatever braces it holds (a value from the engine). */
    void setPlainText (const juce::String& newText, bool force);
    /** Takes the text again as it was given, after a change of style. */
    void retakeText();
    const juce::String& getText() const noexcept { return content.getText(); }

    /** The text as given, its placeholders unresolved: what a new style takes again, so that
        later template values still reach it. */
    const juce::String& getWrittenText() const noexcept { return content.hasPlaceholders() ? content.getTemplateText() : content.getText(); }

    /** The text with the style's case transformation: 1 capitalises every word, 2 upper case,
        3 lower case. */
    juce::String getDisplayText() const;

    /** Merges the values into those received so far and resolves the text again; true when the
        text changed. */
    bool applyTemplateArguments (const juce::StringPairArray& values);
    juce::StringArray getPlaceholderKeys() const { return content.getPlaceholderKeys(); }
    bool hasPlaceholders() const { return content.hasPlaceholders(); }

    /** False while the text still holds "{{" or "}}". */
    bool isVisible() const noexcept { return content.isResolved(); }

    void setStates (bool isMouseOver, bool isActive);
    void setActive (bool isActive);
    void setDisabled (bool isDisabled);
    bool isActive() const noexcept { return active; }
    bool isDisabled() const noexcept { return disabled; }

    /** The icon drawn beside (or instead of) the text; desaturated when the style's effect is
        "desaturate-icon". */
    void setIcon (const juce::Image& newIcon);
    void setIconDrawable (const juce::Drawable* drawable);

    /** The text's width in the "font-height" font, -1 without one. */
    int getTextWidth() const noexcept { return textWidth; }
    float getFontHeight() const;

    void paint (juce::Graphics& g, bool drawText = true, bool drawIcon = true);

    /** The marquee: whether it runs, and how far it has scrolled. */
    bool isScrolling() const { return isTimerRunning(); }
    int getScrollOffset() const noexcept { return scrollOffset; }

    /** Pixels per second. */
    void setScrollSpeed (double pixelsPerSecond);

    /** Marquee progress (0..1) at a time in milliseconds (juce::Time::getMillisecondCounterHiRes). */
    double getScrollProgress (double timeMs) const;

private:
    struct ScrollAnimation
    {
        double startTime = 0.0;
        double startProgress = 0.0;
        double offset = 0.0;
        double rate = 0.0;
    };

    /** The last lines laid out from the top left, kept while their text, font and place stay:
        the toolkit's own cache finds them again only after comparing fonts and texts with many
        other entries, every paint. */
    struct LaidOutLines
    {
        juce::Font font;
        juce::String text;
        int x = 0, baseline = 0, maximumWidth = 0;
        juce::GlyphArrangement glyphs;
        bool valid = false;
    };

    void timerCallback() override;
    void markDirty();
    void repaintOwner();
    juce::Font fontForPainting() const;
    juce::Colour stateColour (bool withActiveDisabled) const;
    /** True when the icon took the whole painter and painting ends. */
    bool paintIcon (juce::Graphics& g, bool drawText);
    juce::String transformed (const juce::String& original) const;
    void textChanged (const juce::String& writtenText);
    void paintText (juce::Graphics& g);
    /** Draws as Graphics::drawMultiLineText draws, left-justified without extra leading. */
    void drawLines (juce::Graphics& g, const juce::Font& paintFont, const juce::String& text, int x, int baseline, int maximumWidth);
    void paintMarquee (juce::Graphics& g) const;
    void rebuildMarqueeImage();
    static double scale();
    bool marqueeNeeded() const;
    void updateMarquee();
    void startMarquee (bool delayed);
    void stopMarquee (bool reset);
    double periodMs() const;
    bool scrolls() const { return textElipsis.getValue() == 2; }

    juce::Component::SafePointer<juce::Component> owner;
    int width = 0, height = 0;
    PlaceholderString content;
    bool mouseOver = false, active = false, disabled = false;
    int paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    int textWidth = -1;
    LayoutColor colour, colourOver, colourDisabled, colourActive, colourActiveOver, colourActiveDisabled;
    LayoutString fontFamily;
    LayoutPosition fontHeight;
    LayoutInt fontStyle;
    LayoutPlacement textAlign;
    LayoutInt textElipsis;
    LayoutInt textTransform;
    std::optional<juce::Font> font;
    std::optional<juce::Image> scrollImage;
    ScrollAnimation scrollAnimation;
    int scrollOffset = 0;
    double pauseTime = 0.0;
    double scrollSpeed = defaultScrollSpeed;
    juce::Image icon;
    bool desaturateIcon = false;
    std::unique_ptr<juce::Drawable> iconDrawable;
    bool dirty = false;
    juce::StringPairArray templateValues { true };
    LaidOutLines lines;
};

} // namespace maquillage
