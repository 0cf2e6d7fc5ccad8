#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LiveInstanceCount.h"

#include <memory>

namespace maquillage
{

class LayoutComponent;
class StylableCalloutBox;
class StylableImageButtonComponent;

/** The widget of "collapsibleBlock" elements: its "contentBlock" child shows in place while the
    widget is at least as large as the content's laid-out size; otherwise its "placeholderButton"
    child shows, and pressing it opens the content in a modal callout box on the desktop. The
    widget owns the button, the box and the content. Message thread only. */
class StylableCollapsibleComponent : public juce::Component,
                                     public ComponentAdditionalBehaviour,
                                     private juce::Button::Listener,
                                     private LiveInstanceCount<StylableCollapsibleComponent>
{
public:
    StylableCollapsibleComponent();
    ~StylableCollapsibleComponent() override;

    juce::String getTagName() const override { return "collapsibleBlock"; }
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;

    void resized() override;

    LayoutComponent* getContent() const noexcept { return content; }
    StylableImageButtonComponent* getPlaceholderButton() const noexcept { return placeholderButton.get(); }
    StylableCalloutBox* getCalloutBox() const noexcept { return calloutBox.get(); }

    using LiveInstanceCount<StylableCollapsibleComponent>::getLiveInstanceCount;

private:
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button* button) override;

    void buildPlaceholderButton (const juce::XmlElement& element);
    void buildContent (const juce::XmlElement& element, GuiActionManager* actionManager);
    bool contentFits() const;
    void showContentInPlace();
    void showContentInBox();

    LayoutComponent* content = nullptr;
    std::unique_ptr<StylableImageButtonComponent> placeholderButton;
    LayoutComponentStyle buttonStyle, contentStyle;
    std::unique_ptr<StylableCalloutBox> calloutBox;
    LayoutComponentStyle elementStyle;
    SkinSource* skinSource = nullptr;
    /** The content's size as its own style lays it out; the widget compares its size with it. */
    juce::Point<int> contentSize;
};

} // namespace maquillage
