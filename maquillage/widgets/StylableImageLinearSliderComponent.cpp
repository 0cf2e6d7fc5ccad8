/*
 * Paints a straight slider from two painters, one for the track and one that draws both the
 * value's thumb and the fainter ghost thumb. initialise stores the element's style, reads the
 * parameters and then applies the style to the painters. After that, each value change runs
 * through valueChanged, which moves the ghost, lets pickStyle swap styles and asks for a repaint.
 * paint turns value and ghost into proportions, and thumbPosition turns those into pixels.
 */
#include "maquillage/widgets/StylableImageLinearSliderComponent.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{


StylableImageLinearSliderComponent::StylableImageLinearSliderComponent() = default;

StylableImageLinearSliderComponent::~StylableImageLinearSliderComponent() = default;

void StylableImageLinearSliderComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                                     SkinSource* newSkinSource, GuiActionManager* actionManager,
                                                     const juce::XmlElement* element)
{
    skinSource = newSkinSource;

    // Without an element the orientation set by the constructor stays; with one, any tag but
    // "slider-vertical" gives a horizontal slider.
    if (element != nullptr)
        setSliderStyle (element->getTagName() == "slider-vertical" ? LinearVertical : LinearHorizontal);

    setTextBoxStyle (NoTextBox, false, 0, 0);

    if (actionManager != nullptr)
        addListener (actionManager);

    hasDefaultPositionStyle = false;
    normalStyle = style;
    // currentStyle points at this object's own copies, never at the caller's style, so pickStyle
    // can apply it again long after initialise returns. The skin source is kept as a plain pointer
    // for the same use and must stay alive as long.
    currentStyle = &normalStyle;

    forEachParam (element, [this] (const juce::XmlElement& param) { readParam (param); });

    applyStyle (style, skinSource, false);
}

void StylableImageLinearSliderComponent::readParam (const juce::XmlElement& param)
{
    if (readCommonParam (param))
        return;

    const auto name = param.getStringAttribute ("name");
    const auto value = param.getStringAttribute ("value");

    if (name == "defaultPositionStyleClass")
    {
        hasDefaultPositionStyle = true;
        LayoutManager::getInstance().applyClasses (defaultPositionStyle, value);
    }
    else if (name == "invert")
        invert = param.getBoolAttribute ("value");
    else if (name == "interval")
    {
        const auto interval = value.getDoubleValue();
        // The range is 0 to 1, so an interval of 0.25 gives five positions and one of 3 is cut to
        // 1. Zero, negative or non-finite input becomes 0, which means no snapping.
        setRange (0.0, 1.0, std::isfinite (interval) && interval > 0.0 ? juce::jmin (interval, 1.0) : 0.0);
    }
}

void StylableImageLinearSliderComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* newSkinSource, bool repaintNow)
{
    trackPainter.applyStyle (style, newSkinSource, false);
    backgroundColour = style.backgroundColor;
    thumbPainter.setImagePaths (style.buttonNormal.getValue(), style.buttonOver.getValue(), newSkinSource, {}, {});
    thumbPainter.setPlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop);
    paddingTop = style.paddingTop.getValue();
    paddingBottom = style.paddingBottom.getValue();
    paddingLeft = style.paddingLeft.getValue();
    paddingRight = style.paddingRight.getValue();
    // Runs the size code again so that both painters have the component's current size after a
    // style change.
    resized();

    if (repaintNow)
        requestRepaint (this);
}

//==================================================================================================
// Values

void StylableImageLinearSliderComponent::valueChanged()
{
    ghostValue = getValue();
    pickStyle();
    requestRepaint (this);
}

void StylableImageLinearSliderComponent::pickStyle()
{
    const auto* wanted = hasDefaultPositionStyle && isDoubleClickReturnEnabled() && getValue() == getDoubleClickReturnValue()
                             ? &defaultPositionStyle
                             : &normalStyle;

    // Styles are compared by address, so the pictures are set up again only when the slider enters
    // or leaves its double-click value. No repaint is asked for here because valueChanged does so
    // next.
    if (wanted != currentStyle)
    {
        currentStyle = wanted;
        applyStyle (*currentStyle, skinSource, false);
    }
}

void StylableImageLinearSliderComponent::setGhostValue (double value)
{
    auto v = constrained (value);

    // With three thumbs the ghost is also held between the minimum and maximum thumbs.
    if (isThreeValue())
        v = juce::jlimit (getMinValue(), getMaxValue(), v);

    if (v != ghostValue)
    {
        ghostValue = v;
        requestRepaint (this);
    }
}

//==================================================================================================
// Painting

juce::Point<int> StylableImageLinearSliderComponent::thumbPosition (double proportion) const
{
    const auto ratio = thumbPainter.getAspectRatio();

    if (isHorizontal())
    {
        // The thumb fills the component's height, so its width follows from the aspect ratio. At
        // 200 by 20 pixels, ratio 0.5 and side paddings of 5, the thumb is 10 wide, 180 pixels are
        // free, and proportion 0.5 gives x = 95.
        const auto thumbWidth = (int) (ratio * getHeight());
        return { (int) ((getWidth() - paddingRight - paddingLeft - thumbWidth) * proportion) + paddingLeft, paddingTop };
    }

    if (isVertical())
    {
        // Here the thumb fills the width, and a ratio of zero yields height 0 instead of a
        // division by zero. The offset runs backwards so that proportion 1 is at the top: with 160
        // free pixels and no padding, 0.25 gives y = 120.
        const auto thumbHeight = ratio > 0.0 ? (int) (getWidth() / ratio) : 0;
        const auto free = getHeight() - paddingBottom - paddingTop - thumbHeight;
        return { paddingLeft, (int) (free - free * proportion) + paddingTop };
    }

    return {};
}

void StylableImageLinearSliderComponent::paintThumb (juce::Graphics& g, double proportion, float opacity)
{
    const auto over = isMouseOverOrDragging();
    thumbPainter.setActive (over);
    thumbPainter.setMouseOver (over);
    thumbPainter.setEnabled (isEnabled());
    thumbPainter.setOpacity (opacity);

    // The saved state undoes the origin shift, so a second thumb is not placed relative to the
    // first.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (thumbPosition (proportion));
    thumbPainter.paint (g);
}

void StylableImageLinearSliderComponent::paint (juce::Graphics& g)
{
    if (backgroundColour.isSet())
        g.fillAll (backgroundColour.getValue());

    const auto p = proportionOf (getValue());
    const auto ghost = proportionOf (ghostValue);

    trackPainter.setEnabled (isEnabled());
    trackPainter.paint (g);
    paintThumb (g, p, 1.0f);

    if (ghost != p)
        paintThumb (g, ghost, 0.5f);
}

void StylableImageLinearSliderComponent::resized()
{
    juce::Slider::resized();
    trackPainter.setSize (getWidth(), getHeight());
    thumbPainter.setSize (getWidth(), getHeight());
}

} // namespace maquillage
