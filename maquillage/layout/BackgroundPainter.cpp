/*
 * Paints a component's background in fixed layers: a checkerboard while chroma keying, then colour
 * or gradient, image, drawable and overlay. Images and drawables each have four slots (normal,
 * active, over, active-over), and painting picks one from the active and mouse-over flags, falling
 * back when it is empty. Images are kept twice, as loaded and as displayed after keying, so a
 * change to the picture or the key has to go through updateDisplayedImages. The single gradient
 * depends on colours, size and active state, and is rebuilt by applyStyle, setSize and setActive.
 */
#include "maquillage/layout/BackgroundPainter.h"

#include "maquillage/scripting/SkinSource.h"
#include "maquillage/layout/StyleNumbers.h"

namespace maquillage
{

namespace BackgroundPainterHelpers
{

constexpr int stretched = juce::RectanglePlacement::stretchToFit;
constexpr juce::uint32 checkerGrey = 0xffd6d6d6;
constexpr int checkerSize = 16;

/** Vector pictures are named by their extension or carry a query. */
bool namesDrawable (const juce::String& path)
{
    // Case matters and no dot is asked for: `logo.svg` passes, `logo.SVG` does not.
    return path.isNotEmpty() && (path.endsWith ("svg") || path.containsChar ('?'));
}

/** The content rectangle a composite drawable declares, read as whole numbers; zero otherwise. */
juce::Rectangle<int> contentRectangleOf (const juce::Drawable* drawable)
{
    const auto* composite = dynamic_cast<const juce::DrawableComposite*> (drawable);

    if (composite == nullptr)
        return {};

    const auto area = composite->getContentArea();
    // Infinite and NaN coordinates become 0 and the others are limited before the cast, because
    // converting a float that int cannot hold is undefined. The cast drops fractions: 24.9 becomes
    // 24.
    const auto whole = [] (float v) { return (int) juce::jlimit (-(float) maxStyleMagnitude, (float) maxStyleMagnitude, std::isfinite (v) ? v : 0.0f); };
    return { whole (area.getX()), whole (area.getY()), whole (area.getWidth()), whole (area.getHeight()) };
}

/** Quantised to 256 steps and read back as 0..1. */
float quantised (float v)
{
    // For example 0.5 * 255 = 127.5 rounds to 128 and comes back as about 0.502.
    return (float) juce::roundToInt (juce::jlimit (0.0f, 1.0f, v) * 255.0f) / 255.0f;
}

// The blue and red colour differences, moved up by 0.5 to lie within 0..1. Brightness is left out,
// so black, grey and white land on or right beside the same point and cannot be told apart by a
// key.
juce::Point<float> chroma (juce::Colour c)
{
    const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
    return { quantised (0.5f * b - 0.1687f * r - 0.3313f * g + 0.5f), quantised (0.5f * r - 0.4187f * g - 0.0813f * b + 0.5f) };
}

juce::Image withAlphaMultiplied (const juce::Image& image, float amount)
{
    // A juce::Image is a handle to shared pixels; without createCopy the caller's picture would be
    // changed as well.
    auto copy = image.createCopy();
    copy.multiplyAllAlphas (amount);
    return copy;
}

} // namespace BackgroundPainterHelpers

void BackgroundPainter::applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool)
{
    using namespace BackgroundPainterHelpers;

    backgroundColour = style.backgroundColor;
    backgroundColourActive = style.backgroundColorActive;
    backgroundColourOver = style.backgroundColorOver;
    backgroundColourActiveOver = style.backgroundColorActiveOver;
    gradientColour = style.backgroundColorGradient;
    gradientColourActive = style.backgroundColorGradientActive;
    gradientIsRadial = style.backgroundColorGradientIsRadial;
    overlayColour = style.backgroundOverlayColor;
    overlayColourActive = style.backgroundOverlayColorActive;

    // The pictures come before the settings below. Loading new ones resets slice mode and
    // placement, which would undo those settings, and setSliceMap needs the loaded picture's size.
    setImagePaths (style.backgroundImage.getValue(), style.backgroundImageActive.getValue(), skinSource,
                   style.backgroundImageOver.getValue(), style.backgroundImageActiveOver.getValue());

    // An unset map leaves slice mode as it is, so a map that came with the normal drawable
    // survives.
    if (style.backgroundImageMap.isSet())
        setSliceMap (style.backgroundImageMap);

    // From here on the later setting wins: repeat places at the left top, an align replaces that,
    // a drawable without align is centred, and stretching beats them all.
    if (style.backgroundRepeat.isSet())
    {
        repeat = style.backgroundRepeat;
        placement = leftTopUnscaled;
    }

    if (style.backgroundAlign.isSet())
        placement = style.backgroundAlign.toRectanglePlacement();
    else if (getStateDrawable() != nullptr)
        placement = centred;

    // Only being set counts, whatever the flag says.
    if (style.backgroundStretchImage.isSet())
        placement = stretched;

    // Works from the colours copied above and the size and active flag already stored.
    updateGradient();
}

void BackgroundPainter::setImagePaths (const juce::String& normalPath, const juce::String& activePath, SkinSource* skinSource,
                                       const juce::String& overPath, const juce::String& activeOverPath)
{
    using namespace BackgroundPainterHelpers;

    const std::array<juce::String, 4> paths { normalPath, activePath, overPath, activeOverPath };

    // Clearing also forgets the remembered paths, so that giving the same ones later loads them
    // again instead of stopping at the comparison below.
    if (skinSource == nullptr || std::all_of (paths.begin(), paths.end(), [] (const auto& p) { return p.isEmpty(); }))
    {
        sliceMode = false;
        imagePaths = {};
        setImages ({}, {}, {}, {}, centredUnscaled);
        setDrawables (nullptr, nullptr, nullptr, nullptr);
        return;
    }

    // Unchanged paths keep pictures, slice mode and placement, so applying a style again does not
    // load anything.
    if (paths == imagePaths)
        return;

    sliceMode = false;
    imagePaths = paths;
    std::array<juce::Image, 4> loaded;
    std::array<std::unique_ptr<juce::Drawable>, 4> vectors;

    // The normal and active paths decide for all four: if either names a drawable, every non-empty
    // path is loaded as one. An over path alone cannot bring that about.
    if (namesDrawable (normalPath) || namesDrawable (activePath))
    {
        for (size_t i = 0; i < paths.size(); ++i)
            if (paths[i].isNotEmpty())
                vectors[i] = skinSource->getDrawable (paths[i]);
    }
    else
    {
        if (normalPath.isNotEmpty())
            loaded[normal] = skinSource->getImage (normalPath, -1);

        // Without an active picture the other states show the normal one.
        if (activePath.isNotEmpty())
            for (auto state : { activeState, over, activeOver })
                if (paths[(size_t) state].isNotEmpty())
                    loaded[(size_t) state] = skinSource->getImage (paths[(size_t) state], -1);
    }

    // Both kinds are set, so the kind that was not loaded is emptied. The drawables follow the
    // reset of slice mode above, because the normal one may carry a slice map that turns it on
    // again.
    setImages (loaded[normal], loaded[activeState], loaded[over], loaded[activeOver], centredUnscaled);
    setDrawables (std::move (vectors[normal]), std::move (vectors[activeState]), std::move (vectors[over]), std::move (vectors[activeOver]));
}

void BackgroundPainter::setSize (int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;

    width = newWidth;
    height = newHeight;
    // The gradient's end points are pixel positions taken from the size, so a new size needs a new
    // gradient.
    updateGradient();
}

void BackgroundPainter::setActive (bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;

    active = shouldBeActive;
    // The one stored gradient holds either the active or the normal colours, never both, so it has
    // to follow the flag.
    updateGradient();
}

BackgroundPainter::State BackgroundPainter::getState() const noexcept
{
    if (active)
        return mouseOver ? activeOver : activeState;

    return mouseOver ? over : normal;
}

// Looks through the plain colours in paintFill's order: for active-over its own, then active, over
// and normal. The first one that is set decides, so a translucent active colour answers false even
// when the normal colour is opaque.
bool BackgroundPainter::isOpaque() const
{
    const auto opaque = [] (const LayoutColor& colour) { return colour.getValue().getAlpha() == 255; };
    const auto state = getState();

    if (state == activeOver && backgroundColourActiveOver.isSet())
        return opaque (backgroundColourActiveOver);

    if ((state == activeOver || state == activeState) && backgroundColourActive.isSet())
        return opaque (backgroundColourActive);

    if ((state == activeOver || state == over) && backgroundColourOver.isSet())
        return opaque (backgroundColourOver);

    return backgroundColour.isSet() && opaque (backgroundColour);
}

// Width over height of the picture shown: 200 by 100 gives 2. A composite drawable goes before the
// image, any other drawable is passed over, and 0 is returned when there is no height to divide
// by.
double BackgroundPainter::getAspectRatio() const
{
    if (const auto* composite = dynamic_cast<const juce::DrawableComposite*> (getStateDrawable()))
    {
        const auto bounds = composite->getBounds();
        return bounds.getHeight() > 0 ? (double) bounds.getWidth() / (double) bounds.getHeight() : 0.0;
    }

    const auto& image = getStateImage();
    return image.getHeight() > 0 ? (double) image.getWidth() / (double) image.getHeight() : 0.0;
}

void BackgroundPainter::setBackgroundColour (const juce::String& colourText)
{
    backgroundColour = colourText;
}

void BackgroundPainter::setBackgroundColourActive (const juce::String& colourText)
{
    backgroundColourActive = colourText;
}

void BackgroundPainter::setOverlayColour (const juce::String& colourText)
{
    overlayColour = colourText;
}

void BackgroundPainter::setOverlayColourActive (const juce::String& colourText)
{
    overlayColourActive = colourText;
}

bool BackgroundPainter::setImage (const juce::String& path, SkinSource* skinSource)
{
    if (skinSource != nullptr)
    {
        const auto image = skinSource->getImage (path, -1);

        // A picture that cannot be loaded leaves the current one in place.
        if (! image.isValid())
            return false;

        imagePath = path;
        return setNormalImage (image);
    }

    if (setNormalImage ({}))
        return true;

    return setDrawables (nullptr, nullptr, nullptr, nullptr);
}

void BackgroundPainter::setImages (const juce::Image& normalImage, const juce::Image& activeImage, const juce::Image& overImage,
                                   const juce::Image& activeOverImage)
{
    // The order has to match State, whose values index the slots when a picture is looked up.
    const std::array<const juce::Image*, 4> given { &normalImage, &activeImage, &overImage, &activeOverImage };

    for (size_t i = 0; i < given.size(); ++i)
        images[i].loaded = given[i]->isValid() ? *given[i] : juce::Image();

    updateDisplayedImages();
}

void BackgroundPainter::setImages (const juce::Image& normalImage, const juce::Image& activeImage, const juce::Image& overImage,
                                   const juce::Image& activeOverImage, int newPlacement)
{
    setImages (normalImage, activeImage, overImage, activeOverImage);
    setPlacement (newPlacement);
}

bool BackgroundPainter::setNormalImage (const juce::Image& image)
{
    // juce::Image compares the pixel data referred to, not its content, so an equal picture held
    // in other memory counts as new.
    if (images[normal].loaded == image)
        return false;

    images[normal].loaded = image;
    updateDisplayedImages();
    return true;
}

void BackgroundPainter::setSliceMap (const LayoutIntArray& map)
{
    // An empty map is the way to turn slicing off.
    if (map.size() == 0)
    {
        sliceMode = false;
        return;
    }

    sliceMode = true;
    juce::Point<int> reference;

    // The drawer is given the size of the picture shown at this moment, a drawable before an
    // image, so pictures have to be set before the map. A drawable that is not a composite has no
    // content area and gives 0 by 0.
    if (const auto* drawable = getStateDrawable())
    {
        if (dynamic_cast<const juce::DrawableComposite*> (drawable) != nullptr)
            reference = { contentOf (drawable).getWidth(), contentOf (drawable).getHeight() };
    }
    else
    {
        reference = { getStateImage().getWidth(), getStateImage().getHeight() };
    }

    sliceDrawer.setSliceMap (map, reference.x, reference.y);
}

bool BackgroundPainter::setDrawables (std::unique_ptr<juce::Drawable> normalDrawable, std::unique_ptr<juce::Drawable> activeDrawable,
                                      std::unique_ptr<juce::Drawable> overDrawable, std::unique_ptr<juce::Drawable> activeOverDrawable)
{
    using namespace BackgroundPainterHelpers;

    std::array<std::unique_ptr<juce::Drawable>, 4> given { std::move (normalDrawable), std::move (activeDrawable), std::move (overDrawable),
                                                           std::move (activeOverDrawable) };
    bool changed = false;

    for (size_t i = 0; i < given.size(); ++i)
    {
        // Drawables are not compared with each other. A slot counts as unchanged only if it was
        // empty and stays empty, so setting the same picture again still answers true.
        if (given[i] == nullptr && drawables[i].drawable == nullptr)
            continue;

        changed = true;
        drawables[i].drawable = std::move (given[i]);
        // Measured once here; setSliceMap and the tiling in paintDrawable look it up through
        // contentOf.
        drawables[i].content = contentRectangleOf (drawables[i].drawable.get());

        // Only the normal drawable can bring its own slice map. Its slot is filled first, because
        // setSliceMap measures the stored drawables.
        if (i == normal && drawables[i].drawable != nullptr)
        {
            const auto mapText = drawables[i].drawable->getProperties()["slice-map"].toString();

            if (mapText.isNotEmpty())
            {
                LayoutIntArray map;
                map = mapText;
                setSliceMap (map);
            }
        }
    }

    return changed;
}

void BackgroundPainter::setClipPath (const juce::Path& path)
{
    clipPath = path;
    // An empty path stands for no clipping; reducing the clip region to it would hide everything.
    clipToPath = ! path.isEmpty();
}

void BackgroundPainter::setTransform (const juce::AffineTransform& newTransform)
{
    // An identity is stored as no transform, since drawsUnscaled refuses its direct way as soon as
    // one is present.
    if (newTransform.isIdentity())
        transform.reset();
    else
        transform = newTransform;
}

bool BackgroundPainter::setChromaKeyEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == chromaKeyEnabled)
        return false;

    chromaKeyEnabled = shouldBeEnabled;
    updateDisplayedImages();
    return true;
}

bool BackgroundPainter::setChromaKeyColour (juce::Colour colour)
{
    if (colour == chromaKeyColour)
        return false;

    chromaKeyColour = colour;
    updateDisplayedImages();
    return true;
}

bool BackgroundPainter::setChromaKeyThreshold (int index, float value)
{
    // The index is tested before the comparison reads the array, so only entries 0 and 1 are ever
    // touched.
    if ((index != 0 && index != 1) || chromaKeyThresholds[(size_t) index] == value)
        return false;

    chromaKeyThresholds[(size_t) index] = value;
    updateDisplayedImages();
    return true;
}

float BackgroundPainter::chromaKeyFactor (juce::Colour pixel, juce::Colour key, float threshold0, float threshold1)
{
    using namespace BackgroundPainterHelpers;

    const auto distance = chroma (pixel).getDistanceFrom (chroma (key));

    if (distance < threshold0)
        return 0.0f;

    if (distance < threshold1)
        return (distance - threshold0) / (threshold1 - threshold0);

    return 1.0f;
}

juce::Image BackgroundPainter::keyed (const juce::Image& image) const
{
    if (! image.isValid())
        return {};

    // Keying writes alpha, which needs an ARGB image. convertedToFormat returns the same image if
    // it is ARGB already, so createCopy is what protects the loaded pixels.
    auto copy = image.convertedToFormat (juce::Image::ARGB).createCopy();

    // The default colour, transparent black, counts as no key and leaves the pixels as they are.
    if (chromaKeyColour == juce::Colour())
        return copy;

    // Direct access to the copy's pixels, held until the method returns.
    const juce::Image::BitmapData pixels (copy, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto pixel = pixels.getPixelColour (x, y);
            const auto factor = chromaKeyFactor (pixel, chromaKeyColour, chromaKeyThresholds[0], chromaKeyThresholds[1]);
            pixels.setPixelColour (x, y, pixel.withAlpha (factor));
        }
    }

    return copy;
}

// Starts from the loaded images each time, so successive threshold changes do not add up and
// switching the key off brings the pictures back whole. The core is made from the displayed image
// and has to be renewed with it.
void BackgroundPainter::updateDisplayedImages()
{
    for (auto& image : images)
    {
        image.displayed = chromaKeyEnabled ? keyed (image.loaded) : image.loaded;
        image.displayedCore = OpaqueImageCore (image.displayed);
    }
}

const BackgroundPainter::StateImage& BackgroundPainter::shownImage() const
{
    // The normal slot is returned even when it is empty, so callers have to expect an invalid
    // image.
    return images[(size_t) shownState ([this] (State state) { return images[(size_t) state].displayed.isValid(); })];
}

const juce::Image& BackgroundPainter::getStateImage() const
{
    return shownImage().displayed;
}

bool BackgroundPainter::drawsUnscaled (const juce::Image& image) const
{
    // True only if the pixels can go out just as they are: no slices, transform or fading, and
    // exactly the painter's size. A 64 by 64 image in a 64 by 65 area already fails.
    return ! sliceMode && ! transform.has_value() && enabled && opacity == 1.0f && image.getWidth() == width
           && image.getHeight() == height;
}

const juce::Drawable* BackgroundPainter::getStateDrawable() const
{
    // Null when neither the state's slot nor its fallbacks hold a drawable.
    return drawables[(size_t) shownState ([this] (State state) { return drawables[(size_t) state].drawable != nullptr; })].drawable.get();
}

// Images and drawables share this choice and differ only in the test for a filled slot.
template <typename HasPicture>
BackgroundPainter::State BackgroundPainter::shownState (HasPicture hasPicture) const
{
    // Active-over falls back to over, then to normal; the others straight to normal.
    switch (getState())
    {
        case activeOver: return hasPicture (activeOver) ? activeOver : (hasPicture (over) ? over : normal);
        case activeState: return hasPicture (activeState) ? activeState : normal;
        case over: return hasPicture (over) ? over : normal;
        case normal: break;
    }

    return normal;
}

void BackgroundPainter::updateGradient()
{
    const auto& base = active ? backgroundColourActive : backgroundColour;
    const auto& end = active ? gradientColourActive : gradientColour;

    if (! base.isSet() || ! end.isSet())
        return;

    // The radial form runs from the centre to the bottom right corner: at 200 by 100 from (100,
    // 50) with a radius of about 112. The linear form runs from top to bottom.
    if (gradientIsRadial.getValue())
        gradient = juce::ColourGradient (base.getValue(), (float) width * 0.5f, (float) height * 0.5f, end.getValue(), (float) width, (float) height, true);
    else
        gradient = juce::ColourGradient (base.getValue(), 0.0f, 0.0f, end.getValue(), 0.0f, (float) height, false);
}

void BackgroundPainter::paint (juce::Graphics& g) const
{
    using namespace BackgroundPainterHelpers;

    // Gives the caller its clip, transform and fill back, whichever of the steps below change
    // them.
    const juce::Graphics::ScopedSaveState saved (g);

    // Clipping comes before the transform, so the path is read in the painter's untransformed
    // coordinates.
    if (clipToPath)
        g.reduceClipRegion (clipPath);

    if (transform)
        g.addTransform (*transform);

    // Lies under the other layers and shows wherever they leave pixels transparent, as keyed-out
    // parts do.
    if (chromaKeyEnabled)
        g.fillCheckerBoard (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), (float) checkerSize, (float) checkerSize,
                            juce::Colours::white, juce::Colour (checkerGrey));

    paintFill (g);
    paintImage (g);
    paintDrawable (g);
    paintOverlay (g);
}

void BackgroundPainter::paintFill (juce::Graphics& g) const
{
    const auto useGradient = [&]
    {
        // A gradient is only built once both of its colours were given.
        if (gradient.getNumColours() < 2)
            return false;

        juce::FillType fill (gradient);
        fill.setOpacity (opacity);
        g.setFillType (fill);
        return true;
    };
    const auto useColour = [&] (const LayoutColor& colour)
    {
        g.setColour (colour.getValue().withMultipliedAlpha (opacity));
        return true;
    };

    // The first match wins, from the most particular state to the plain one. An active painter
    // without active colours goes on to the over colour, then the normal gradient, then the normal
    // colour.
    bool filled = false;

    if (active && mouseOver && backgroundColourActiveOver.isSet())
        filled = useColour (backgroundColourActiveOver);
    else if (active && backgroundColourActive.isSet())
        filled = gradientColourActive.isSet() ? useGradient() : useColour (backgroundColourActive);
    else if (mouseOver && backgroundColourOver.isSet())
        filled = useColour (backgroundColourOver);
    else if (gradientColour.isSet())
        filled = useGradient();
    else if (backgroundColour.isSet())
        filled = useColour (backgroundColour);

    // Stays false without a matching colour, and also when a gradient was chosen that has not been
    // built; then nothing is filled.
    if (filled)
        g.fillRect (0, 0, width, height);
}

void BackgroundPainter::paintImage (juce::Graphics& g) const
{
    using namespace BackgroundPainterHelpers;

    const auto& shown = shownImage();
    const auto& stateImage = shown.displayed;
    const auto alpha = enabled ? opacity : opacity * 0.5f;
    g.setOpacity (enabled ? opacity : 0.5f);

    if (! stateImage.isValid())
        return;

    // Every way of placing a picture of the painter's own size puts it at the origin.
    if (drawsUnscaled (stateImage))
    {
        shown.displayedCore.draw (g, stateImage);
        return;
    }

    // The stored image keeps its pixels: fading works on a copy made for this paint.
    const auto image = enabled && opacity == 1.0f ? stateImage : withAlphaMultiplied (stateImage, alpha);
    const auto imageWidth = image.getWidth(), imageHeight = image.getHeight();

    if (sliceMode)
        sliceDrawer.drawImage (g, image, width, height);
    else if (repeat.getValue() == 1)
        g.drawImage (image, 0, 0, width, height, 0, 0, imageWidth, imageHeight);
    else if (repeat.getValue() == 2)
        g.drawImage (image, 0, 0, width, imageHeight, 0, 0, imageWidth, imageHeight);
    else if (repeat.getValue() == 3)
        g.drawImage (image, 0, 0, imageWidth, height, 0, 0, imageWidth, imageHeight);
    else
        g.drawImageWithin (image, 0, 0, width, height, juce::RectanglePlacement (placement), false);
}

void BackgroundPainter::paintDrawable (juce::Graphics& g) const
{
    const auto* drawable = getStateDrawable();

    if (drawable == nullptr)
        return;

    const auto alpha = enabled ? opacity : opacity * 0.5f;
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);

    if (sliceMode)
    {
        sliceDrawer.drawDrawable (g, *drawable, width, height);
        return;
    }

    const auto tile = contentOf (drawable);
    // Rounded up, so a partly visible tile counts: a width of 100 with tiles of 30 gives (100 +
    // 29) / 30 = 4. The sum is made in 64 bits to keep a huge size from overflowing, and an empty
    // tile gives 0 instead of a division by zero.
    const auto columns = tile.getWidth() > 0 ? ((juce::int64) width + tile.getWidth() - 1) / tile.getWidth() : 0;
    const auto rows = tile.getHeight() > 0 ? ((juce::int64) height + tile.getHeight() - 1) / tile.getHeight() : 0;

    // An empty tile would never advance, and a tiny one would take forever: draw it once instead.
    if (repeat.getValue() != 1 || columns * rows == 0 || columns * rows > maxTiles)
    {
        drawable->drawWithin (g, area, juce::RectanglePlacement (placement), alpha);
        return;
    }

    // With the same numbers x takes 0, 30, 60 and 90, so the last column reaches to 120. Counting
    // in 64 bits also keeps the final step past the width from overflowing.
    for (juce::int64 x = 0; x < width; x += tile.getWidth())
        for (juce::int64 y = 0; y < height; y += tile.getHeight())
            drawable->drawWithin (g, juce::Rectangle<int> ((int) x, (int) y, tile.getWidth(), tile.getHeight()).toFloat(),
                                  juce::RectanglePlacement (placement), alpha);
}

// Finds the rectangle by the drawable's address; one that is in no slot gives an empty rectangle.
juce::Rectangle<int> BackgroundPainter::contentOf (const juce::Drawable* drawable) const
{
    for (const auto& candidate : drawables)
        if (candidate.drawable.get() == drawable)
            return candidate.content;

    return {};
}

void BackgroundPainter::paintOverlay (juce::Graphics& g) const
{
    // The active overlay is preferred while active and falls back to the plain one. The colour
    // goes on with its own alpha, over everything painted before.
    const auto* colour = active && overlayColourActive.isSet() ? &overlayColourActive : (overlayColour.isSet() ? &overlayColour : nullptr);

    if (colour == nullptr)
        return;

    g.setColour (colour->getValue());
    g.fillRect (0, 0, width, height);
}

} // namespace maquillage
