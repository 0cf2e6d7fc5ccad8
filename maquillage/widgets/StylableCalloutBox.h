#pragma once

#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/TextPainter.h"

namespace maquillage
{

/** The skin's popover: a borderless box with an arrow pointing at a target widget, holding one
    content component, styled by a skin style (background, border, radii, paddings, size and
    placement). It shows as a child of a parent or as a temporary window on the desktop, modally or
    not, follows its target, and never deletes itself: its owner does. Message thread only. */
class StylableCalloutBox : public juce::Component, private juce::FocusChangeListener, private juce::ComponentListener
{
public:
    StylableCalloutBox (juce::Component& content, const LayoutComponentStyle& style);
    ~StylableCalloutBox() override;

    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow);

    /** Shows the box pointing at the target: in the parent when one is given, else on the desktop. */
    void showOn (juce::Component& target, juce::Component* parent, bool modal);

    /** Places the box against the target area within the available area; automatic placement
        ignores the style's placement. */
    void updatePosition (juce::Rectangle<int> targetArea, juce::Rectangle<int> availableArea, bool automatic);

    void dismiss();

    /** Makes the component the box's content (again, when its owner had taken it away), and
        sizes the box around it. */
    void setContentComponent (juce::Component& newContent);

    juce::Point<float> getArrowTip() const noexcept { return arrowTip; }
    const juce::Path& getOutline() const noexcept { return outline; }
    juce::Component* getContent() const noexcept { return content; }

    static constexpr int dismissCommand = 0x4f83a04b;
    static constexpr int minimumShownMs = 200;

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<StylableCalloutBox>::getLiveInstanceCount(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged (juce::Component* child) override;
    bool hitTest (int x, int y) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void handleCommandMessage (int commandId) override;
    void inputAttemptWhenModal() override;

private:
    void globalFocusChanged (juce::Component* focused) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;

    /** Where the box goes when it must find its own side of the target. */
    juce::Rectangle<int> automaticBounds (juce::Rectangle<int> target, juce::Rectangle<int> available);
    juce::Rectangle<int> placedBounds (juce::Rectangle<int> target);
    void updateShape();
    void stopWatchingTarget();

    juce::Path outline;
    juce::Component::SafePointer<juce::Component> target;
    juce::Component* content = nullptr;
    juce::Point<float> arrowTip;
    juce::Rectangle<int> availableArea, targetArea;
    juce::Point<int> contentSize;
    TextPainter textPainter;
    BorderPainter borderPainter;
    BackgroundPainter backgroundPainter;
    int boxWidth = 0, boxHeight = 0;
    int horizontalPlacement = 0, verticalPlacement = 0;
    int radiusTopLeft = 9, radiusBottomLeft = 9, radiusTopRight = 9, radiusBottomRight = 9;
    int paddingTop = 12, paddingBottom = 12, paddingLeft = 12, paddingRight = 12;
    int insetTop = 0, insetBottom = 0, insetLeft = 0, insetRight = 0;
    juce::Time shownTime;
    bool listeningToFocus = false;
    LiveInstanceCount<StylableCalloutBox> liveCount;
};

} // namespace maquillage
