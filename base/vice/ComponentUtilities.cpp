/*
 * Helpers for display sizes, keyboard focus, component pictures and the curves that link two
 * components. The connector builders find both centres, choose control points and share one
 * routine that writes the curve. The first two use positions relative to the parent, so both
 * components need the same parent; the last goes through screen coordinates and has no such need.
 */
#include "base/vice/ComponentUtilities.h"

#include <cmath>

namespace vice
{

namespace component_utilities_detail
{

juce::Point<float> centreOf (const juce::Component& component)
{
    return { (float) component.getX() + (float) component.getWidth() * 0.5f,
             (float) component.getY() + (float) component.getHeight() * 0.5f };
}

/** The centre, rounded to whole pixels (ties to even), on the screen. */
juce::Point<int> screenCentreOf (const juce::Component& component)
{
    const auto centre = centreOf (component);
    const juce::Point<int> rounded ((int) std::nearbyint (centre.x), (int) std::nearbyint (centre.y));

    // A component's position is relative to its parent, so the parent converts it; without a
    // parent it already is a screen position.
    if (auto* parent = component.getParentComponent())
        return parent->localPointToGlobal (rounded);

    return rounded;
}

void addCurve (juce::Path& path, juce::Point<float> start, juce::Point<float> control1, juce::Point<float> control2,
               juce::Point<float> end)
{
    // Whatever the path held is dropped, so a caller can reuse one path object for every update.
    path.clear();
    path.startNewSubPath (start);
    path.cubicTo (control1, control2, end);
}

} // namespace component_utilities_detail

void getLargestDisplaySize (int& width, int& height)
{
    getLargestDisplaySize (juce::Desktop::getInstance().getDisplays().displays, width, height);
}

void getLargestDisplaySize (const juce::Array<juce::Displays::Display>& displays, int& width, int& height)
{
    width = 0;
    height = 0;

    // Width and height are maximised separately: 1920 x 1200 and 2560 x 1080 give 2560 x 1200.
    for (auto& display : displays)
    {
        if (display.totalArea.getWidth() <= 0 || display.totalArea.getHeight() <= 0)
            continue;

        width = std::max (width, display.totalArea.getWidth());
        height = std::max (height, display.totalArea.getHeight());
    }
}

void setResizeLimitsUpToLargestDisplay (juce::ResizableWindow& window, int minimumWidth, int minimumHeight)
{
    int width = 0, height = 0;
    getLargestDisplaySize (width, height);
    window.setResizeLimits (minimumWidth, minimumHeight, width, height);
}

void focusNearestFocusableAncestor (juce::Component& component)
{
    // The search starts at the parent, so the component itself never receives the focus here.
    for (auto* ancestor = component.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        if (ancestor->getWantsKeyboardFocus())
        {
            ancestor->grabKeyboardFocus();
            return;
        }
    }
}

void paintComponentSnapshot (juce::Component& component, juce::Graphics& g, juce::Rectangle<float> area,
                             juce::RectanglePlacement placement)
{
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f);

    // A component without an area gives an invalid image, and nothing is drawn.
    if (snapshot.isValid())
        g.drawImage (snapshot, area, placement, false);
}

void buildConnectorPath (const juce::Component& a, const juce::Component& b, juce::Path& path)
{
    const auto start = component_utilities_detail::centreOf (a);
    const auto end = component_utilities_detail::centreOf (b);
    // Centres at equal heights would divide by zero. The value 1 selects the second branch, whose
    // control points then coincide with the ends and give a straight line.
    const auto inverseSlope = start.y != end.y ? (end.x - start.x) / (end.y - start.y) : 1.0f;

    // From (0, 0) to (100, 20) the ratio is 5, so the control points are (100, 0) and (0, 20) and
    // the curve leaves horizontally.
    if (std::abs (inverseSlope) > 1.0f)
        component_utilities_detail::addCurve (path, start, { end.x, start.y }, { start.x, end.y }, end);
    else
        component_utilities_detail::addCurve (path, start, { start.x, end.y }, { end.x, start.y }, end);
}

void buildVerticalConnectorPath (const juce::Component& a, const juce::Component& b, juce::Path& path)
{
    const auto start = component_utilities_detail::centreOf (a);
    const auto end = component_utilities_detail::centreOf (b);
    const auto middle = (start.y + end.y) * 0.5f;
    component_utilities_detail::addCurve (path, start, { start.x, middle }, { end.x, middle }, end);
}

void buildVerticalConnectorPathIn (const juce::Component& a, const juce::Component& b,
                                   const juce::Component& target, juce::Path& path)
{
    const auto start = component_utilities_detail::screenCentreOf (a);
    const auto end = component_utilities_detail::screenCentreOf (b);
    // Rounded like the centres: 10 and 15 give 12.5, which becomes 12.
    const auto middle = (int) std::nearbyint ((start.y + end.y) * 0.5);
    const auto local = [&target] (juce::Point<int> onScreen) { return target.getLocalPoint (nullptr, onScreen).toFloat(); };

    component_utilities_detail::addCurve (path, local (start), local ({ start.x, middle }), local ({ end.x, middle }),
                                          local (end));
}

} // namespace vice
