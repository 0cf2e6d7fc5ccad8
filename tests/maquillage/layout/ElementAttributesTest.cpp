/*
 * Applies the attributes of small XML elements to a layout component and checks the fields they
 * set: mapping hints, control addresses, script handlers and mouse interception. The tests show
 * which attribute wins when several concern one field, and that clearing puts the fields back so
 * that the element can be applied again.
 */
#include "maquillage/layout/ElementAttributes.h"
#include "maquillage/layout/LayoutComponent.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ElementAttributesTest
{

struct Element
{
    explicit Element (const char* xml) : element (juce::parseXML (juce::String (xml))) {}

    // The reference points into this object, so with a temporary Element it is good only until the
    // end of that expression.
    LayoutComponent& applied()
    {
        applyElementAttributes (component, *element);
        return component;
    }

    std::unique_ptr<juce::XmlElement> element;
    LayoutComponentStyle style;
    LayoutComponent component { nullptr, &style, nullptr, true };
};

TEST (ElementAttributes, MappingHintsFollowTheMouseUpAddresses)
{
    struct Row { const char* xml; const char* hint; };
    // A mouse-up address, general or left, makes the hint Holder Button; a right one does not
    // count. A left holder address turns it back to Toggler Button, and a mappingHint in the
    // element overrides the rule.
    const Row rows[] = {
        { "<b/>", "Toggler Button" },
        { "<b onMouseUpControlAddressOut='@1:2'/>", "Holder Button" },
        { "<b onLeftMouseUpControlAddressOut='@1:2'/>", "Holder Button" },
        { "<b onRightMouseUpControlAddressOut='@1:2'/>", "Toggler Button" },
        { "<b onMouseUpControlAddressOut='@1:2' mappingHint='Knob'/>", "Knob" },
        { "<b onLeftHolderControlAddressOut='@1:3' onLeftMouseUpControlAddressOut='@1:2'/>", "Toggler Button" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (Element (row.xml).applied().mappingHint, row.hint) << row.xml;
}

TEST (ElementAttributes, AddressesSplitAndHoldersWin)
{
    Element e (R"(<b controlAddress='@1:1;"@1:2;x";@1:3' controlAddressIn='@2:1'
                    onMouseUpControlAddressOut='@up' onLeftHolderControlAddressOut='@hold'
                    onLeftMouseUpControlAddressOut='@ignored' onRightMouseUpControlAddressOut='@right'
                    onValueChangedControlAddressOut='@v1;@v2' learnable='false'/>)");
    auto& c = e.applied();

    // Semicolons inside quotes do not split, and the quotes stay. The three parts are followed by
    // the address from controlAddressIn, while clickAddressOut keeps the first attribute unsplit.
    EXPECT_EQ (c.controlAddresses, juce::StringArray ({ "@1:1", "\"@1:2;x\"", "@1:3", "@2:1" }));
    EXPECT_EQ (c.clickAddressOut, "@1:1;\"@1:2;x\";@1:3");
    // The holder address takes both left fields, over the left and the general mouse-up address.
    // For the right button the specific address beats the general one.
    EXPECT_EQ (c.leftMouseUpAddressOut, "@hold");
    EXPECT_EQ (c.leftMouseDownAddressOut, "@hold");
    EXPECT_EQ (c.rightMouseUpAddressOut, "@right");
    EXPECT_EQ (c.valueChangedAddressesOut, juce::StringArray ({ "@v1", "@v2" }));
    EXPECT_FALSE (c.learnable);

    applyElementAttributes (c, *e.element);
    // Applying again appends the four addresses once more, so clear the element before applying it
    // anew.
    EXPECT_EQ (c.controlAddresses.size(), 8);

    clearElementAttributes (c, *e.element);
    EXPECT_TRUE (c.controlAddresses.isEmpty());
    EXPECT_TRUE (c.leftMouseUpAddressOut.isEmpty());
    EXPECT_TRUE (c.learnable);

    applyElementAttributes (c, *e.element);
    EXPECT_EQ (c.rightMouseUpAddressOut, "@right");
    EXPECT_EQ (c.controlAddresses.size(), 4);
}

TEST (ElementAttributes, ScriptHandlersAndTheirGeneralForms)
{
    Element e ("<b onMouseUp='up' onLeftMouseUp='left' onMouseDown='' onMouseEnter='' onClick='pick({{i}})' dataSource='data://x'/>");
    auto& c = e.component;
    c.onMouseEnter = "previous";
    c.onLeftMouseDown = "kept";
    applyElementAttributes (c, *e.element);

    EXPECT_EQ (c.onLeftMouseUp.getText(), "left");
    EXPECT_EQ (c.onRightMouseUp.getText(), "up");
    // An empty general onMouseDown leaves the left handler alone, whereas an empty onMouseEnter
    // does replace the former text.
    EXPECT_EQ (c.onLeftMouseDown, "kept");
    EXPECT_EQ (c.onMouseEnter, "");
    EXPECT_TRUE (c.onClick.hasPlaceholders());
    EXPECT_EQ (c.dataSourceUri, "data://x");

    bool onSelf = true, onChildren = false;
    c.getInterceptsMouseClicks (onSelf, onChildren);
    EXPECT_FALSE (onSelf);

    Element dropTarget ("<b isInterestedInDrop='accepts'/>");
    dropTarget.component.setHandlesMouseEvents (false);
    dropTarget.applied().getInterceptsMouseClicks (onSelf, onChildren);
    // Interception was switched off before the attributes were applied. JUCE finds a drop target
    // by hit testing, so the drop handler has to switch it on again.
    EXPECT_TRUE (onSelf);
}

} // namespace ElementAttributesTest
