#pragma once

#include "tests/support/BuildPaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace widget_pictures
{

/** The folder of the stored reference pictures, in the source tree. */
inline juce::File referenceFolder()
{
    return juce::File (test_support::sourceFolder()).getChildFile ("tests/maquillage/widgets/references");
}

/** Paints the component alone into a picture of its size. */
inline juce::Image pictureOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** How many pixels differ by more than the tolerance in any channel. */
inline int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;

    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                       std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            count += d > tolerance ? 1 : 0;
        }

    return count;
}

/** Compares the component's picture with the stored reference of that name. With the variable
    CALDERWAVE_WRITE_WIDGET_REFERENCES set the picture is stored as the new reference instead: the
    tests are their own generator, and the pictures are checked in. A few edge pixels may differ
    (antialiasing of another rasteriser build). */
inline void expectLooksLikeReference (juce::Component& component, const juce::String& name)
{
    const auto picture = pictureOf (component);
    const auto file = referenceFolder().getChildFile (name + ".png");

    if (juce::SystemStats::getEnvironmentVariable ("CALDERWAVE_WRITE_WIDGET_REFERENCES", {}).isNotEmpty())
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out)) << name;
        return;
    }

    const auto reference = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reference.isValid()) << "no reference picture " << file.getFullPathName();
    const auto allowed = picture.getWidth() * picture.getHeight() / 100;
    EXPECT_LE (differingPixels (picture, reference.convertedToFormat (juce::Image::ARGB), 8), allowed) << name;
}

} // namespace widget_pictures
