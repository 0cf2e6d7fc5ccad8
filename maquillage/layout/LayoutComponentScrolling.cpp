/*
 * Puts the children of a layout component into a proxy inside a viewport, then scrolls, measures
 * and chooses scroll bars for that content. Scroll positions are also kept as fractions of the
 * content size, so they can be restored after a resize. Timed scrolls of both axes run from one
 * timer, which moves the view through setViewPosition and evaluates the end script on arrival.
 * makeViewport has to run before moveChildrenIntoProxy; without a viewport, positions read as zero
 * and scroll requests are ignored.
 */
#include "maquillage/layout/LayoutComponentProxy.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/NativeProxyComponent.h"

namespace maquillage
{

void LayoutComponent::makeViewport()
{
    viewport = std::make_unique<juce::Viewport>();
    viewport->setScrollBarsShown (false, false);

    if (describedStyle.overflowVisible.isSet())
        showScrollBars = describedStyle.overflowVisible.getValue();

    // The first flag puts the vertical bar on the left; the second keeps the horizontal one at the
    // bottom.
    if (describedStyle.overflowAlign.toString() == "left")
        viewport->setScrollBarPosition (false, true);

    LayoutComponentStyle fullSize;
    fullSize.setProperty ("width", "100%");
    fullSize.setProperty ("height", "100%");
    auto* proxy = new LayoutComponentProxy (&fullSize);
    // The proxy measures its children with getChildrenBounds too, which reads the overflow setting
    // from its own described style, so it needs the owner's.
    proxy->describedStyle = describedStyle;
    proxy->setName ("proxy");
    contentProxy = proxy;

    // The viewport owns the proxy from here on and deletes it, so nothing may delete it through
    // contentProxy.
    viewport->setViewedComponent (proxy, true);
    viewport->setFocusContainerType (FocusContainerType::focusContainer);
    addAndMakeVisible (viewport.get());
}

void LayoutComponent::moveChildrenIntoProxy()
{
    if (viewport == nullptr)
        return;

    contentProxy->describedStyle = describedStyle;

    // The loop runs backwards because a removal shifts the indices of the children behind it. The
    // hosted component stays outside the scrolled content, and the viewport cannot become a child
    // of its own content.
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        auto* child = getChildComponent (i);

        if (child == hostedComponent || child == viewport.get())
            continue;

        removeChildComponent (child);
        contentProxy->addAndMakeVisible (child);
    }
}

int LayoutComponent::getScrollX() const
{
    return viewport != nullptr ? viewport->getViewPositionX() : 0;
}

int LayoutComponent::getScrollY() const
{
    return viewport != nullptr ? viewport->getViewPositionY() : 0;
}

void LayoutComponent::scrollToX (int position, int durationMs, const juce::String& endScript)
{
    scrollTo (true, position, durationMs, endScript);
}

void LayoutComponent::scrollToY (int position, int durationMs, const juce::String& endScript)
{
    scrollTo (false, position, durationMs, endScript);
}

void LayoutComponent::scrollTo (bool horizontal, int position, int durationMs, const juce::String& endScript)
{
    if (viewport == nullptr || position == (horizontal ? getScrollX() : getScrollY()))
        return;

    if (durationMs <= 0)
    {
        setViewPosition (horizontal, position);
        return;
    }

    // Start, target and script are kept per axis, while the duration, the last tick and the timer
    // serve both.
    auto& animation = horizontal ? scrollX : scrollY;
    animation.start = horizontal ? getScrollX() : getScrollY();
    animation.target = position;
    animation.endScript = endScript;
    scrollDurationMs = durationMs;
    // Zero makes the timer take its first call as the starting time, so the delay before that call
    // does not count as progress.
    scrollLastTick = 0;
    startTimer (scrollTickMs);
}

// Callers must have checked that there is a viewport. The fraction is computed from the position
// read back, because the viewport may limit the requested one. A view at 250 in content 1000 high
// stores 0.25, which becomes position 500 once the content is 2000 high. Empty content stores 0
// instead of dividing by zero.
void LayoutComponent::setViewPosition (bool horizontal, int position)
{
    const auto content = viewport->getViewedComponent() != nullptr ? viewport->getViewedComponent()->getBounds() : juce::Rectangle<int>();

    if (horizontal)
    {
        viewport->setViewPosition (position, viewport->getViewPositionY());
        relativeScrollX = content.getWidth() > 0 ? (float) viewport->getViewPositionX() / (float) content.getWidth() : 0.0f;
    }
    else
    {
        viewport->setViewPosition (viewport->getViewPositionX(), position);
        relativeScrollY = content.getHeight() > 0 ? (float) viewport->getViewPositionY() / (float) content.getHeight() : 0.0f;
    }
}

void LayoutComponent::restoreRelativeScrollPosition()
{
    if (viewport == nullptr || viewport->getViewedComponent() == nullptr)
        return;

    const auto content = viewport->getViewedComponent()->getBounds();
    // The fractions are only read here, so rounding to whole pixels does not add up over repeated
    // resizes.
    viewport->setViewPosition ((int) ((float) content.getWidth() * relativeScrollX), (int) ((float) content.getHeight() * relativeScrollY));
}

void LayoutComponent::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();

    if (scrollLastTick == 0 || scrollLastTick == now)
        scrollLastTick = now;

    scrollElapsedMs += (double) (now - scrollLastTick);
    // Progress follows the clock and not the number of calls, so late calls do not stretch the
    // scroll. Going from 100 to 300 in 400 ms, 100 ms elapsed give 0.25 and position 150.
    const auto progress = scrollDurationMs > 0 ? scrollElapsedMs / scrollDurationMs : 1.0;

    for (auto* animation : { &scrollX, &scrollY })
    {
        // A negative target marks an axis that is not being animated.
        if (animation->target < 0)
            continue;

        const auto horizontal = animation == &scrollX;

        if (progress >= 0.0 && progress < 1.0)
        {
            setViewPosition (horizontal, animation->start + (int) ((animation->target - animation->start) * progress));
            scrollLastTick = now;
            continue;
        }

        setViewPosition (horizontal, animation->target);
        // The script is copied out first, since resetting the animation discards it.
        const auto script = animation->endScript;
        *animation = {};

        if (script.isNotEmpty())
            if (auto* manager = LayoutManager::getInstanceWithoutCreating())
                manager->evaluateScriptAsync (script, "timerCallback");
    }

    if (progress < 0.0 || progress >= 1.0)
    {
        scrollLastTick = 0;
        scrollElapsedMs = 0.0;
        stopTimer();
    }
}

// Takes pixel sizes from the displayed style, but asks the described style whether a size was
// given as 100%, because only such a child can yield room to a bar: 400 wide beside a bar of 15,
// it counts as 385. Children without a positive size are left out, and the result is empty when
// none remains.
juce::Rectangle<int> LayoutComponent::getChildrenBounds (bool narrowFullWidth, bool narrowFullHeight) const
{
    // The proxy's scroll bars are its owner's.
    const auto* scrolled = viewport != nullptr ? viewport.get() : findParentComponentOfClass<juce::Viewport>();
    const auto overflowVisible = describedStyle.overflowVisible.getValue();
    const auto barWidth = scrolled != nullptr && scrolled->isVerticalScrollBarShown() ? scrolled->getScrollBarThickness() : 0;
    const auto barHeight = scrolled != nullptr && scrolled->isHorizontalScrollBarShown() ? scrolled->getScrollBarThickness() : 0;
    juce::Rectangle<int> bounds;
    bool first = true;

    for (int i = getNumLayoutChildren(); --i >= 0;)
    {
        auto* child = dynamic_cast<const LayoutComponent*> (getLayoutChild (i));

        if (child == nullptr)
            continue;

        const auto& shown = child->displayedStyle;
        const auto& style = child->describedStyle;
        auto width = shown.width.getValue();
        auto height = shown.height.getValue();

        if (narrowFullWidth && overflowVisible && style.width.isRelative() && style.width.getValue() == 100)
            width = juce::jmax (0, width - barWidth);

        if (narrowFullHeight && overflowVisible && style.height.isRelative() && style.height.getValue() == 100)
            height = juce::jmax (0, height - barHeight);

        if (width <= 0 || height <= 0)
            continue;

        const juce::Rectangle<int> area (shown.x.getValue(), shown.y.getValue(), width, height);
        bounds = first ? area : bounds.getUnion (area);
        first = false;
    }

    return bounds;
}

void LayoutComponent::decideScrollBars()
{
    if (viewport == nullptr)
        return;

    const auto needed = getChildrenBounds (false, false);
    // The far edge is compared and not the height, so an offset counts: a child 80 high at y 50
    // ends at 130 and needs a bar in a component 100 high.
    const auto needVertical = displayedStyle.height.getValue() < needed.getBottom() && showScrollBars;
    const auto needHorizontal = displayedStyle.width.getValue() < needed.getRight() && showScrollBars;
    auto showVertical = viewport->isVerticalScrollBarShown();
    auto showHorizontal = viewport->isHorizontalScrollBarShown();

    // A bar takes room from the content: the padding on its side grows by its thickness.
    const auto toggle = [this] (bool& shown, LayoutInt LayoutComponentStyle::*padding)
    {
        // Half the component's height, kept between 12 and 20: a height of 30 gives 15, a height
        // of 200 gives 20.
        const auto thickness = juce::jlimit (12, 20, getHeight() / 2);
        viewport->setScrollBarThickness (thickness);
        auto& side = describedStyle.*padding;
        side.setValue (side.getValue() + (shown ? -thickness : thickness));
        shown = ! shown;
    };

    if (needVertical != showVertical && showScrollBars)
        toggle (showVertical, &LayoutComponentStyle::paddingRight);

    if (needHorizontal != showHorizontal && showScrollBars)
        toggle (showHorizontal, &LayoutComponentStyle::paddingBottom);

    // The last two flags allow scrolling without a bar; repeating the first two keeps the wheel
    // from moving an axis whose bar is hidden.
    viewport->setScrollBarsShown (showVertical, showHorizontal, showVertical, showHorizontal);
    restoreRelativeScrollPosition();
}

void LayoutComponent::childBoundsChanged (juce::Component*)
{
    if (nativeProxy != nullptr)
        nativeProxy->followChildOpacity();

    if (contentProxy == nullptr)
        return;

    contentProxy->childrenChanged();

    // One step is the size of the first child, and at least 1 so that an empty child does not
    // bring stepping to a halt.
    if (auto* first = contentProxy->getLayoutChild (0))
        viewport->setSingleStepSizes (juce::jmax (1, first->getWidth()), juce::jmax (1, first->getHeight()));
}

} // namespace maquillage
