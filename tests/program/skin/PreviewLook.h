#pragma once

// What the VIDEO pane's preview shows, measured on its pixels: enough to tell a picture's colour,
// contrast, brightness, size and place from one another without a reference picture, on the
// moving pictures the packs play.
#include "tests/program/skin/SkinProgram.h"

#include <cmath>

namespace skin_program
{

/** How much of the preview is lit (in all, and in each of its halves), how bright it is, how much
    the brightness of its lit pixels varies (a picture narrower than the preview leaves dark sides),
    how colourful it is, and how many distinct hues it shows; sampled. */
struct Look
{
    double lit = 0.0, brightness = 0.0, litSpread = 0.0, saturation = 0.0;
    double litLeft = 0.0, litRight = 0.0, litTop = 0.0, litBottom = 0.0;
    int hues = 0;
};

inline Look lookOfPreview (const juce::Image& window)
{
    Look look;
    if (! window.isValid())
        return look;
    const auto preview = window.getClippedImage (at1280::videoPreview);
    const int w = preview.getWidth(), h = preview.getHeight();
    double litSum = 0.0, litSquares = 0.0, left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    int n = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2, ++n)
        {
            const auto p = preview.getPixelAt (x, y);
            const double lit = p.getBrightness() > 0.12f ? 1.0 : 0.0;
            look.lit += lit;
            (x < w / 2 ? left : right) += lit;
            (y < h / 2 ? top : bottom) += lit;
            look.brightness += p.getBrightness();
            litSum += lit * p.getBrightness();
            litSquares += lit * p.getBrightness() * p.getBrightness();
            look.saturation += p.getSaturation();
        }
    const double half = n / 2.0;
    look.lit /= n;
    look.litLeft = left / half;
    look.litRight = right / half;
    look.litTop = top / half;
    look.litBottom = bottom / half;
    look.brightness /= n;
    if (look.lit > 0.0)
    {
        const auto litCount = look.lit * n, litMean = litSum / litCount;
        look.litSpread = std::sqrt (juce::jmax (0.0, litSquares / litCount - litMean * litMean));
    }
    look.saturation /= n;
    look.hues = huesShown (preview);
    return look;
}

/** A colourful picture as it plays unchanged, filling the preview: lit and colourful. */
inline bool showsWholeColourfulPicture (const Look& look)
{
    return look.lit > 0.8 && look.hues >= 4;
}

/** The share of the preview's colourful pixels (sampled) whose hue is now more than a sixth of the
    wheel away from what it was in the other picture; 0 when the other showed none. */
inline double shareOfHuesTurned (const juce::Image& before, const juce::Image& now)
{
    int colourful = 0, turned = 0;
    const auto& area = at1280::videoPreview;
    for (int y = area.getY(); y < area.getBottom(); y += 3)
        for (int x = area.getX(); x < area.getRight(); x += 3)
        {
            const auto was = before.getPixelAt (x, y), is = now.getPixelAt (x, y);
            if (was.getSaturation() < 0.5f || was.getBrightness() < 0.3f)
                continue;
            ++colourful;
            const auto d = std::abs (is.getHue() - was.getHue());
            turned += juce::jmin (d, 1.0f - d) > 1.0f / 6.0f && is.getSaturation() > 0.3f ? 1 : 0;
        }
    return colourful > 0 ? (double) turned / colourful : 0.0;
}

} // namespace skin_program
