#include "video/render/DisplayRefresh.h"

#include <gtest/gtest.h>

#include <optional>

namespace video_test
{
namespace display_refresh_test
{

using video::DisplayRefresh;

TEST (DisplayRefresh, TheOutputFollowsTheDisplayHoldingMostOfItAndWithoutItTheMainOne)
{
    // A 60 Hz laptop screen (the main one) with a 75 Hz projector to its right and a screen
    // that tells no rate below it.
    const juce::Array<DisplayRefresh> displays {
        DisplayRefresh { { 0, 0, 1280, 800 }, true, 60.0 },
        DisplayRefresh { { 1280, 0, 1920, 1080 }, false, 75.0 },
        DisplayRefresh { { 0, 800, 1280, 800 }, false, std::nullopt },
    };
    struct Case
    {
        const char* what;
        std::optional<juce::Rectangle<int>> output;
        std::optional<double> hz;
    };
    const Case cases[] = {
        { "closed", std::nullopt, 60.0 },
        { "full screen on the projector", juce::Rectangle<int> (1280, 0, 1920, 1080), 75.0 },
        { "mostly on the projector", juce::Rectangle<int> (1000, 0, 1000, 500), 75.0 },
        { "mostly on the laptop", juce::Rectangle<int> (1000, 0, 500, 500), 60.0 },
        { "on the screen with no rate", juce::Rectangle<int> (0, 800, 1280, 800), std::nullopt },
        { "off every display", juce::Rectangle<int> (-4000, 0, 640, 360), std::nullopt },
        { "empty", juce::Rectangle<int> (100, 100, 0, 0), std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.hz, DisplayRefresh::refreshFor (displays, c.output));
    }

    // No display known, or none the main one: no rate.
    EXPECT_EQ (std::nullopt, DisplayRefresh::refreshFor ({}, std::nullopt));
    EXPECT_EQ (std::nullopt, DisplayRefresh::refreshFor ({ DisplayRefresh { { 0, 0, 100, 100 }, false, 60.0 } }, std::nullopt));
}

} // namespace display_refresh_test
} // namespace video_test
