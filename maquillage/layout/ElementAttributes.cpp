/*
 * Copies an element's attributes onto its layout component, or empties the same members again,
 * with one reader class serving both directions. applyElementAttributes and clearElementAttributes
 * each build an AttributeReader, then run the control addresses before the script handlers. In
 * clear mode the reader supplies empty text in place of the attribute's value, so both passes find
 * their members by the same presence tests. Within a pass, the order of the calls decides which
 * attribute wins when several write one member.
 */
#include "maquillage/layout/ElementAttributes.h"

#include "maquillage/layout/LayoutComponent.h"

namespace maquillage
{

namespace ElementAttributesHelpers
{

/** One pass over the attributes, filling the members in apply mode and emptying them in clear mode. */
class AttributeReader
{
public:
    // Keeps references, so the component and the element must outlive the reader.
    AttributeReader (LayoutComponent& c, const juce::XmlElement& e, bool applying) : component (c), element (e), apply (applying) {}

    bool has (const char* name) const { return element.hasAttribute (name); }

    /** Present with a value that is not empty (the mouse-button handlers count only then). */
    bool hasValue (const char* name) const { return element.getStringAttribute (name).isNotEmpty(); }

    juce::String valueOf (const char* name) const { return apply ? element.getStringAttribute (name) : juce::String(); }

    // Members of an absent attribute keep their value, which lets an earlier, more general
    // attribute show through; a present but empty one overwrites them with empty text.
    void set (const char* name, std::initializer_list<juce::String*> members) const
    {
        if (has (name))
            for (auto* member : members)
                *member = valueOf (name);
    }

    void set (const char* name, std::initializer_list<PlaceholderString*> members) const
    {
        if (has (name))
            for (auto* member : members)
                member->setText (valueOf (name), true);
    }

    // Appends instead of replacing, because controlAddress and controlAddressIn fill the same
    // list. A semicolon inside double quotes does not split. Clearing empties the whole list,
    // whichever attribute filled it.
    void appendAddresses (const char* name, juce::StringArray& addresses) const
    {
        if (! has (name))
            return;

        if (apply)
            addresses.addTokens (element.getStringAttribute (name), ";", "\"");
        else
            addresses.clear();
    }

    // Fills in a default only, so a hint the component already has stays.
    void holderHint() const
    {
        if (apply && component.mappingHint.isEmpty())
            component.mappingHint = "Holder Button";
    }

    void readControlAddresses() const;
    void readScriptHandlers() const;

    LayoutComponent& component;
    const juce::XmlElement& element;
    const bool apply;
};

void AttributeReader::readControlAddresses() const
{
    auto& c = component;

    appendAddresses ("controlAddress", c.controlAddresses);
    // The whole text goes here unsplit: "a;b" adds two entries to controlAddresses but gives the
    // click address "a;b", unless onClickControlAddressOut replaces it below.
    set ("controlAddress", { &c.clickAddressOut });
    appendAddresses ("controlAddressIn", c.controlAddresses);
    set ("onClickControlAddressOut", { &c.clickAddressOut });
    set ("onDblClickControlAddressOut", { &c.dblClickAddressOut });

    set ("onMouseUpControlAddressOut", { &c.leftMouseUpAddressOut, &c.rightMouseUpAddressOut });
    if (has ("onMouseUpControlAddressOut"))
        holderHint();

    set ("onMouseDownControlAddressOut", { &c.leftMouseDownAddressOut, &c.rightMouseDownAddressOut });

    // A holder attribute gives press and release the same address, and the separate left up and
    // down attributes are then not read at all.
    if (has ("onLeftHolderControlAddressOut"))
    {
        set ("onLeftHolderControlAddressOut", { &c.leftMouseUpAddressOut, &c.leftMouseDownAddressOut });
    }
    else
    {
        // Overrides the left half of onMouseUpControlAddressOut: with that set to "a" and this to
        // "b", left up becomes "b" and right up stays "a".
        set ("onLeftMouseUpControlAddressOut", { &c.leftMouseUpAddressOut });
        if (has ("onLeftMouseUpControlAddressOut"))
            holderHint();

        set ("onLeftMouseDownControlAddressOut", { &c.leftMouseDownAddressOut });
    }

    if (has ("onRightHolderControlAddressOut"))
    {
        set ("onRightHolderControlAddressOut", { &c.rightMouseDownAddressOut, &c.rightMouseUpAddressOut });
    }
    else
    {
        set ("onRightMouseDownControlAddressOut", { &c.rightMouseDownAddressOut });
        set ("onRightMouseUpControlAddressOut", { &c.rightMouseUpAddressOut });
    }

    set ("onMouseDragControlAddressOut", { &c.mouseDragAddressOut });
    set ("onMouseEnterControlAddressOut", { &c.mouseEnterAddressOut });
    set ("onMouseExitControlAddressOut", { &c.mouseExitAddressOut });
    set ("onItemDragEnterControlAddressOut", { &c.itemDragEnterAddressOut });
    set ("onItemDragExitControlAddressOut", { &c.itemDragExitAddressOut });
    appendAddresses ("onValueChangedControlAddressOut", c.valueChangedAddressesOut);
    // Read after the holder hints so that an explicit hint replaces them; an empty one falls
    // through to the default below.
    set ("mappingHint", { &c.mappingHint });

    // Only a present attribute can turn this off; clearing sets it back to true.
    c.learnable = (apply && has ("learnable")) ? element.getBoolAttribute ("learnable", false) : true;

    if (apply && c.mappingHint.isEmpty())
        c.mappingHint = "Toggler Button";
}

void AttributeReader::readScriptHandlers() const
{
    auto& c = component;

    set ("onResized", { &c.onResized });
    set ("onVisibilityChanged", { &c.onVisibilityChanged });
    set ("onClick", { &c.onClick });
    set ("onDblClick", { &c.onDblClick });

    // The general mouse-button forms first, so the specific ones win.
    if (hasValue ("onMouseUp"))
        set ("onMouseUp", { &c.onLeftMouseUp, &c.onRightMouseUp });

    if (hasValue ("onMouseDown"))
        set ("onMouseDown", { &c.onLeftMouseDown, &c.onRightMouseDown });

    // Tests for a value, unlike the control addresses: onLeftMouseUp="" keeps the script from
    // onMouseUp, where an empty address attribute would erase the general one.
    if (hasValue ("onLeftMouseUp"))
        set ("onLeftMouseUp", { &c.onLeftMouseUp });

    if (hasValue ("onLeftMouseDown"))
        set ("onLeftMouseDown", { &c.onLeftMouseDown });

    if (hasValue ("onRightMouseUp"))
        set ("onRightMouseUp", { &c.onRightMouseUp });

    if (hasValue ("onRightMouseDown"))
        set ("onRightMouseDown", { &c.onRightMouseDown });

    set ("onMouseEnter", { &c.onMouseEnter });
    set ("onMouseExit", { &c.onMouseExit });
    set ("onMouseDrag", { &c.onMouseDrag });
    set ("onItemDragEnter", { &c.onItemDragEnter });
    set ("onItemDragExit", { &c.onItemDragExit });
    set ("onValueChanged", { &c.onValueChanged });
    set ("onSubmit", { &c.onSubmit });
    set ("onEscape", { &c.onEscape });
    set ("onDropped", { &c.onDropped });
    set ("onFileDropped", { &c.onFileDropped });
    set ("canDrag", { &c.canDrag });
    set ("isInterestedInDrop", { &c.isInterestedInDrop });
    set ("isInterestedInFileDrop", { &c.isInterestedInFileDrop });
    set ("dragDescription", { &c.dragDescription });

    // The painter tests look at the members just read, so they must stay below the set calls.
    // Painters are asked for only when applying.
    if (apply && c.dragDescription.isNotEmpty())
        c.ensureDragImagePainter();

    if (apply && (c.isInterestedInDrop.isNotEmpty() || c.isInterestedInFileDrop.isNotEmpty()))
        c.ensureDropHighlightPainters();

    if (c.dragDescription.isNotEmpty() || c.isInterestedInDrop.isNotEmpty() || c.isInterestedInFileDrop.isNotEmpty())
        c.setHandlesMouseEvents (apply);
}

} // namespace ElementAttributesHelpers

void applyElementAttributes (LayoutComponent& component, const juce::XmlElement& element)
{
    const ElementAttributesHelpers::AttributeReader reader (component, element, true);
    reader.readControlAddresses();
    reader.readScriptHandlers();

    if (element.hasAttribute ("dataSource"))
        component.dataSourceUri = element.getStringAttribute ("dataSource");
}

void clearElementAttributes (LayoutComponent& component, const juce::XmlElement& element)
{
    const ElementAttributesHelpers::AttributeReader reader (component, element, false);
    reader.readControlAddresses();
    reader.readScriptHandlers();
}

} // namespace maquillage
