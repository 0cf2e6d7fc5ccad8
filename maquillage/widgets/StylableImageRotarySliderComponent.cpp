/*
 * Draws a rotary slider by choosing one frame of a picture strip for the current angle, with
 * optional coloured arcs beneath it and a ghost frame above it. applyStyle loads the pictures and
 * passes the style to angles, which turns a value's proportion into an angle. paint sends that
 * angle through frameIndexFor and frameOf to find the part of the strip to draw. Value changes
 * pull the ghost along, while setGhostValue moves the ghost alone.
 */
#include "maquillage/widgets/StylableImageRotarySliderComponent.h"

#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/SkinSource.h"

namespace maquillage
{

StylableImageRotarySliderComponent::StylableImageRotarySliderComponent() = default;

void StylableImageRotarySliderComponent::initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* skinSource,
                                                     GuiActionManager* actionManager, const juce::XmlElement* element)
{
    setSliderStyle (RotaryVerticalDrag);
    setTextBoxStyle (NoTextBox, false, 0, 0);

    forEachParam (element, [this] (const juce::XmlElement& param)
                  {
                      // "start" is looked at only if readCommonParam did not take the parameter,
                      // and it reaches angles before applyStyle hands the style over.
                      if (! readCommonParam (param) && param.getStringAttribute ("name") == "start")
                          angles.startArcAt (param.getDoubleAttribute ("value"));
                  });

    applyStyle (style, skinSource, false);

    if (actionManager != nullptr)
        addListener (actionManager);
}

void StylableImageRotarySliderComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow)
{
    // Without a skin source the pictures loaded earlier stay, while angles, colours and frame
    // settings are still updated.
    if (skinSource != nullptr)
    {
        const auto load = [skinSource] (const LayoutString& path) { return skinSource->getImage (path.getValue(), -1); };
        background = load (style.backgroundImage);
        strip = load (style.buttonNormal);
        overStrip = load (style.buttonOver);
        mask = load (style.buttonMask);

        // Unlike the other pictures, the ghost strip is left as it was when the style does not set
        // one.
        if (style.buttonGhost.isSet())
            ghostStrip = load (style.buttonGhost);
    }

    angles.applyStyle (style);

    if (style.backgroundColor.isSet())
        rangeColour = style.backgroundColor.getValue();

    if (style.color.isSet())
        valueColour = style.color.getValue();

    if (style.buttonSliceCount.isSet())
        frameCount = style.buttonSliceCount.getValue();

    if (style.buttonSliceHorizontal.isSet())
        framesSideBySide = style.buttonSliceHorizontal.getValue();

    if (repaintNow)
        requestRepaint (this);
}

void StylableImageRotarySliderComponent::valueChanged()
{
    ghostValue = getValue();
    requestRepaint (this);
}

void StylableImageRotarySliderComponent::setGhostValue (double value)
{
    const auto v = constrained (value);

    if (v != ghostValue.load())
    {
        ghostValue = v;
        requestRepaint (this);
    }
}

// Maps an angle in radians to a frame, one full turn covering the whole strip. With 8 frames, pi
// gives 4, and minus pi/2 gives -2, which wraps to 6. A count below 1 or a non-finite angle gives
// frame 0.
int StylableImageRotarySliderComponent::frameIndexFor (float angle, int count)
{
    constexpr auto turn = 2.0f * RotaryAngles::pi;

    if (count < 1 || ! std::isfinite (angle) || angle == 0.0f)
        return 0;

    // A full turn would wrap to frame 0 in the remainder below, so the end of the travel is tied
    // to the last frame here.
    if (angle == turn)
        return count - 1;

    // Negative angles count back from the end of the strip.
    const auto index = (int) (std::fmod (angle, turn) / turn * (float) count) % count;
    return index < 0 ? index + count : index;
}

StylableImageRotarySliderComponent::Frame StylableImageRotarySliderComponent::frameOf (const juce::Image& image, float angle) const
{
    // At least one frame is assumed, which keeps the divisions below defined; the whole picture is
    // then the frame. A strip 640 pixels wide with 8 frames side by side gives frames of 80, and
    // frame 3 starts at x = 240.
    const auto count = juce::jmax (1, frameCount);
    const auto i = frameIndexFor (angle, count);

    if (framesSideBySide)
    {
        const auto width = juce::roundToInt ((double) image.getWidth() / count);
        return { { i * width, 0, width, image.getHeight() } };
    }

    const auto height = juce::roundToInt ((double) image.getHeight() / count);
    return { { 0, i * height, image.getWidth(), height } };
}

juce::Image StylableImageRotarySliderComponent::maskedArc (int width, int height, float from, float to, juce::Colour colour) const
{
    juce::Image arc (juce::Image::ARGB, width, height, true);
    {
        // The inner scope ends the drawing before the pixels are accessed directly below.
        juce::Graphics g (arc);
        const auto cx = width / 2.0f, cy = height / 2.0f, r = juce::jmin (cx, cy);
        juce::Path pie;
        // The pie has radius 2r, so in a square image it reaches past the corners: at 100 by 100
        // it extends 100 pixels from the centre, and a corner is about 71 away. The mask then
        // gives the arc its visible shape.
        pie.addPieSegment (cx - 2 * r, cy - 2 * r, 4 * r, 4 * r, from, to, 0.0f);
        g.setColour (colour);
        g.fillPath (pie);
    }

    // Where the mask is opaque the arc disappears.
    const auto scaledMask = mask.rescaled (width, height, juce::Graphics::mediumResamplingQuality).convertedToFormat (juce::Image::ARGB);
    // Both images must be ARGB, because the loop casts their pixel pointers to PixelARGB. A mask
    // alpha of 0 multiplies by 255 and keeps the arc pixel; partial alphas fade it.
    const juce::Image::BitmapData arcPixels (arc, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData maskPixels (scaledMask, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<juce::PixelARGB*> (arcPixels.getPixelPointer (x, y))
                ->multiplyAlpha (255 - reinterpret_cast<const juce::PixelARGB*> (maskPixels.getPixelPointer (x, y))->getAlpha());

    return arc;
}

void StylableImageRotarySliderComponent::drawFrame (juce::Graphics& g, const juce::Image& image, float angle) const
{
    // The frame keeps its own pixel size and is centred, so a 60 pixel wide frame in a width of
    // 100 starts at x = 20.
    const auto frame = frameOf (image, angle).source;
    const auto x = juce::roundToInt (getWidth() / 2.0 - frame.getWidth() / 2.0);
    const auto y = juce::roundToInt (getHeight() / 2.0 - frame.getHeight() / 2.0);
    g.drawImage (image, x, y, frame.getWidth(), frame.getHeight(), frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight());
}

void StylableImageRotarySliderComponent::paint (juce::Graphics& g)
{
    const auto angle = angles.at (proportionOf (getValue()));
    const auto& shown = isMouseOverOrDragging() && overStrip.isValid() ? overStrip : strip;

    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());

    if (shown.isValid())
    {
        const auto frame = frameOf (shown, angle).source;
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                             .getTransformToFit (frame.withZeroOrigin().toFloat(), getLocalBounds().toFloat());

        if (mask.isValid() && ! frame.isEmpty())
        {
            // Only the scale goes into the arc's size; the shift is applied when drawing. A 50 by
            // 100 frame in a 200 by 200 component scales by 2, giving arcs of 100 by 200 moved
            // right by 50.
            const auto scaled = frame.withZeroOrigin().toFloat().transformedBy (juce::AffineTransform::scale (fit.mat00, fit.mat11));
            const auto w = juce::jmax (1, (int) scaled.getWidth()), h = juce::jmax (1, (int) scaled.getHeight());
            const auto offset = juce::AffineTransform::translation (fit.getTranslationX(), fit.getTranslationY());
            // The order sets the layers: the full range first, the value's arc over it, then the
            // strip frame on top.
            g.drawImageTransformed (maskedArc (w, h, angles.start, angles.end, rangeColour), offset);
            g.drawImageTransformed (maskedArc (w, h, angles.origin, angle, valueColour), offset);
        }

        drawFrame (g, shown, angle);
    }

    const auto ghostAngle = angles.at (proportionOf (ghostValue.load()));

    // Comparing angles rather than values leaves out a ghost that would sit exactly on the current
    // position.
    if (ghostAngle != angle && ghostStrip.isValid())
        drawFrame (g, ghostStrip, ghostAngle);
}

} // namespace maquillage
