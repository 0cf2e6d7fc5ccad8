#include "lube/ui/ImageAnchorable.h"

#include <gtest/gtest.h>

namespace image_anchorable_test
{

struct Anchor : public lube::ImageAnchorable
{
    juce::String getName() override { return "anchor"; }
    juce::String getDescription() override { return {}; }
};

juce::Image solid (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

TEST (Anchorable, StateFromFlags)
{
    struct Case
    {
        bool highlighted, alsoHighlighted, on;
        int state;
    };

    const Case cases[] = {
        { false, false, false, 0 },
        { false, false, true, 1 },
        { true, false, false, 2 },
        { false, true, false, 2 },
        { true, true, false, 2 },
        { true, false, true, 3 },
        { true, true, true, 3 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lube::Anchorable::anchorState (c.highlighted, c.alsoHighlighted, c.on), c.state);
}

TEST (ImageAnchorable, PaintsTheStatesImageFittedAndCentred)
{
    const juce::Colour colours[] = { juce::Colours::red, juce::Colours::green, juce::Colours::blue, juce::Colours::white };
    Anchor anchor;
    anchor.setImages (lube::makeImageList (solid (colours[0], 4, 4), solid (colours[1], 4, 4),
                                           solid (colours[2], 4, 4), solid (colours[3], 4, 4)));

    for (int state = 0; state < 4; ++state)
    {
        SCOPED_TRACE (state);
        juce::Image canvas (juce::Image::ARGB, 40, 20, true);
        {
            juce::Graphics g (canvas);
            anchor.paintAnchor (g, { 0, 0, 40, 20 }, state);
        }

        // Enlarged to 20 x 20 in the middle of the area.
        EXPECT_EQ (canvas.getPixelAt (20, 10), colours[state]);
        EXPECT_EQ (canvas.getPixelAt (11, 1), colours[state]);
        EXPECT_EQ (canvas.getPixelAt (8, 10).getAlpha(), 0);
        EXPECT_EQ (canvas.getPixelAt (32, 10).getAlpha(), 0);
    }
}

TEST (ImageAnchorable, DrawsNothingForAStateWithoutAnImage)
{
    Anchor anchor;
    anchor.setImages (lube::makeImageList (solid (juce::Colours::red, 4, 4)));

    for (const int state : { -1, 1, 4 })
    {
        juce::Image canvas (juce::Image::ARGB, 10, 10, true);
        {
            juce::Graphics g (canvas);
            anchor.paintAnchor (g, { 0, 0, 10, 10 }, state);
        }
        EXPECT_EQ (canvas.getPixelAt (5, 5).getAlpha(), 0) << state;
    }

    EXPECT_TRUE (anchor.getImage (0).isValid());
    EXPECT_FALSE (anchor.getImage (1).isValid());
    anchor.clearImages();
    EXPECT_FALSE (anchor.getImage (0).isValid());
}

} // namespace image_anchorable_test
