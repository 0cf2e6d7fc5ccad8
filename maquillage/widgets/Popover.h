#pragma once

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/widgets/StylableCalloutBox.h"

namespace maquillage
{

class LayoutManager;

/** A widget's popover: the skin elements of its "popover" child, laid out in a content element
    of the popover's own size, and the callout box that shows them. The widget owns it; its
    destruction ends a modal state, closes the box and takes the content out of the skin, so a
    popover never outlives its owner. Message thread only. */
class Popover
{
public:
    /** The popover of the element's last "popover" child that has children (and whose
        "autoCreate" is not false); null when there is none or no skin is being built. */
    static std::unique_ptr<Popover> fromElement (const juce::XmlElement* element, SkinSource* skinSource,
                                                 GuiActionManager* actionManager);

    ~Popover();

    void applyStyle (SkinSource* skinSource, bool repaintNow);

    StylableCalloutBox& getBox() noexcept { return *box; }
    LayoutComponent& getContent() noexcept { return *content; }

    bool isShowing() const { return box->isVisible(); }

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<Popover>::getLiveInstanceCount(); }

private:
    Popover (const juce::XmlElement& popover, LayoutManager& layout, SkinSource* skinSource, GuiActionManager* actionManager);

    LayoutComponentStyle style, contentStyle;
    std::unique_ptr<LayoutComponent> content;
    std::unique_ptr<StylableCalloutBox> box;
    LiveInstanceCount<Popover> liveCount;
};

} // namespace maquillage
