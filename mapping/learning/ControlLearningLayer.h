#pragma once

#include "maquillage/layout/LayoutComponent.h"

#include <functional>

namespace maquillage
{
class LayoutManager;
}

namespace mapping
{

class ControlLearning;

/** The translucent layer over the whole skin while control learning is on: it outlines every
    component it can learn, follows the mouse, and once the mouse has rested on one component for
    more than a second tells control learning to learn that component's command, which it then
    shows beside the component with what the run has captured. A plain component over the skin's
    root, kept at the root's size, so that the skin's own layout passes leave it alone. It takes no
    mouse clicks: the components under it are found through the mouse position. Message thread. */
class ControlLearningLayer : public juce::Component, private juce::MultiTimer, private juce::ComponentListener
{
public:
    using Clock = std::function<juce::uint32()>;

    ControlLearningLayer (ControlLearning& owner, maquillage::LayoutManager& manager, Clock clock = &juce::Time::getMillisecondCounter);
    ~ControlLearningLayer() override;

    /** Covers the root of a loaded skin, or leaves it (null). */
    void attachTo (maquillage::LayoutComponent* root);

    /** Polls now, even when the mouse has not moved. */
    void forceRefresh();
    /** What timer 0 runs every 500 ms while the layer is visible. */
    void poll();

    /** Whether the component names a command to learn: not one of the excluded ids, and not one of
        control learning's own commands (what turns learning on and off is never learnt). */
    bool isLearnable (const maquillage::LayoutComponent& component) const;
    /** The first output address the component sends (its "controlAddress" first), else the first of
        its address list, else empty. */
    static juce::String primaryAddress (const maquillage::LayoutComponent& component);
    /** The component under the mouse when learnable, else the nearest skin component around it that
        is: a pad's face and labels stand for the pad. One whose "learnable" attribute is false
        leaves the mouse to what holds it, and stands for itself only when nothing around it is
        learnable (the poll then ends the run). */
    maquillage::LayoutComponent* findLearnable (juce::Component* underMouse) const;

    const juce::StringArray& getShownAddresses() const noexcept { return shownAddresses; }
    const juce::Array<juce::Rectangle<int>>& getShownRectangles() const noexcept { return shownRectangles; }

    /** The ids of components that are never learnable, and of those kept clear of the dimming. */
    static const juce::StringArray excludedIds, keptIds;
    static constexpr int pollIntervalMs = 500;
    static constexpr juce::uint32 settleMs = 1000;
    static constexpr int gridStep = 21, gridMajorStep = 105;

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    void inputAttemptWhenModal() override {}

private:
    ControlLearning& learning;
    maquillage::LayoutManager& layoutManager;
    const Clock now;
    juce::Component::SafePointer<maquillage::LayoutComponent> root;
    juce::Array<juce::Rectangle<int>> candidateRectangles, shownRectangles;
    juce::StringArray candidateAddresses, shownAddresses;
    juce::uint32 candidateTime = 0;
    juce::Point<float> lastMouse { -1.0f, -1.0f };
    bool force = false;
    bool polling = false;
    juce::String hint;
    juce::String shownStatus;

    void timerCallback (int timerId) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void followRoot();
    /** Whether a mouse moved (or a poll was forced); what it rests on is added. */
    bool gatherUnderMouse (juce::Array<juce::Rectangle<int>>& rectangles, juce::StringArray& addresses);
    void gatherKept (juce::Array<juce::Rectangle<int>>& rectangles) const;
    /** The innermost visible component at the position (in the parent's coordinates), the layer aside. */
    juce::Component* deepestAt (juce::Component& parent, juce::Point<int> position) const;
    void showCandidates();
    juce::String statusText() const;

    /** Every visible component that a hover learns (those marked not learnable aside) and every
        kept one, in the root's coordinates. */
    void findOutlined (juce::Component& parent, juce::Array<juce::Rectangle<int>>& areas) const;
    void paintGrid (juce::Graphics& g) const;
    void paintTarget (juce::Graphics& g) const;
    juce::Rectangle<int> relativeToRoot (const juce::Component& component) const;
};

} // namespace mapping
