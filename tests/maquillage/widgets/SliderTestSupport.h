#pragma once

#include "tests/support/MessageLoop.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

#include <limits>

namespace slider_test
{

inline void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
{
    c.mouseDown (test_support::mouseEventOn (c, from));
    c.mouseDrag (test_support::mouseEventOn (c, to));
    c.mouseUp (test_support::mouseEventOn (c, to));
}

/** Keeps every value a slider announces. */
struct ValueLog : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider* s) override { values.push_back (s->getValue()); }
    std::vector<double> values;
};

/** Drives the slider with wheels and drags no user could make (not-a-number and infinite wheel
    steps, drags to far-away and not-a-number points) and expects every value it takes and announces
    to be a number inside its range. */
inline void expectOnlyValuesInRange (juce::Slider& slider)
{
    ValueLog log;
    slider.addListener (&log);
    slider.setSize (200, 200);
    juce::Component& c = slider;
    const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    for (const auto delta : { nan, inf, -inf, 1e30f, -1e30f, 0.5f })
    {
        juce::MouseWheelDetails wheel { delta, delta, false, false, false };
        c.mouseWheelMove (test_support::mouseEventOn (c, { 10.0f, 10.0f }), wheel);
    }

    for (const auto point : { juce::Point<float> { nan, nan }, { 1e30f, -1e30f }, { -1e30f, 1e30f }, { inf, -inf }, { 50.0f, 50.0f } })
    {
        c.mouseDown (test_support::mouseEventOn (c, { 100.0f, 100.0f }));
        c.mouseDrag (test_support::mouseEventOn (c, point));
        c.mouseUp (test_support::mouseEventOn (c, point));
    }

    test_support::runPostedMessages();
    log.values.push_back (slider.getValue());

    for (const auto v : log.values)
    {
        EXPECT_TRUE (std::isfinite (v)) << v;
        EXPECT_GE (v, slider.getMinimum());
        EXPECT_LE (v, slider.getMaximum());
    }

    slider.removeListener (&log);
}

} // namespace slider_test
