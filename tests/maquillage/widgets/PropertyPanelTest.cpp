/*
 * Loads one box from a small skin and checks the property panel in both directions: what its rows
 * show for that element, and what a row edit writes back. The fixture tests share one panel and
 * one element. They call setComponent and then run the posted messages before reading or editing
 * rows, because updates travel as messages. Later tests cover the limits of the font height, and
 * edits made when the panel has no element. The final test uses a text row alone.
 */
#include "maquillage/layout/StylableGenericComponent.h"
#include "maquillage/widgets/ColourPropertyComponent.h"
#include "maquillage/widgets/ComponentFontSizeProperty.h"
#include "maquillage/widgets/ComponentTextProperty.h"
#include "maquillage/widgets/LayoutComponentPropertyPanel.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

const char* const panelStyle = R"(
  <box width="120" height="40" background-color="ff204060" color="ffe0e0e0" font-height="13" padding-left="3"
       xPositionning="left" yPositionning="top"/>
)";

const char* const panelBody = R"xml(<block id="cue" class="box" onClick="play('{{slot}}')" onMouseEnter="hover()"
                                           dataSource="data://cues">Cue A</block>)xml";

class ElementPropertyPanel : public DisplayWidgetFixture
{
protected:
    void SetUp() override
    {
        load (panelStyle, panelBody);
        element = holder ("cue");
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // element without checking it again.
        ASSERT_NE (element, nullptr);
        panel.setSize (300, 600);
    }

    juce::PropertyComponent* row (const char* section, const char* label) { return panel.findRow (section, label); }
    // The label must name an existing row of this type, because the cast result is dereferenced at
    // once.
    ComponentTextProperty& text (const char* section, const char* label) { return *dynamic_cast<ComponentTextProperty*> (row (section, label)); }
    ColourPropertyComponent& colour (const char* label) { return *dynamic_cast<ColourPropertyComponent*> (row ("described style", label)); }

    LayoutComponentPropertyPanel panel;
    // Not owned here: the element belongs to the loaded layout, and the pointer ends with it.
    LayoutComponent* element = nullptr;
};

} // namespace

TEST_F (ElementPropertyPanel, ShowsTheElementsValuesWithoutChangingItsStyle)
{
    // Taken by value before the panel sees the element, so the comparisons at the end are against
    // the old state and not against the object itself.
    const auto before = element->describedStyle;
    const auto bounds = element->getBounds();
    panel.setComponent (element);
    test_support::runPostedMessages();

    EXPECT_EQ (text ("general", "ID").getText(), "cue");
    EXPECT_EQ (text ("general", "text").getText(), element->getText());
    EXPECT_EQ (text ("action", "dataSource").getText(), "data://cues");
    EXPECT_EQ (text ("action", "onClick").getText(), "play('{{slot}}')") << "placeholders stay in the script";
    EXPECT_EQ (text ("action", "onMouseEnter").getText(), "hover()");
    EXPECT_EQ (text ("described style", "Width").getText(), "120");
    EXPECT_EQ (text ("described style", "padding left").getText(), "3");
    EXPECT_EQ (colour ("background color").getColour(), juce::Colour (0xff204060));
    EXPECT_EQ (colour ("text color").getColour(), juce::Colour (0xffe0e0e0));
    EXPECT_EQ (dynamic_cast<ComponentFontSizeProperty*> (row ("described style", "font height"))->getValue(), 13.0);
    // This section is compared with the live bounds, while the described Width above must equal
    // the 120 written in the style.
    EXPECT_EQ (text ("displayed style", "Width").getText(), juce::String (bounds.getWidth()));

    // Showing echoes every row's value back: none may set a property the skin left unset.
    EXPECT_FALSE (element->describedStyle.x.isSet());
    EXPECT_FALSE (element->describedStyle.backgroundColorGradient.isSet());
    EXPECT_FALSE (element->describedStyle.borderColor.isSet());
    EXPECT_TRUE (element->describedStyle == before);
    EXPECT_EQ (element->getBounds(), bounds);
    EXPECT_EQ (element->onClick.getTemplateText(), "play('{{slot}}')");
}

TEST_F (ElementPropertyPanel, EditsGoStraightBackIntoTheElement)
{
    panel.setComponent (element);
    test_support::runPostedMessages();

    text ("general", "text").setText ("Cue B");
    text ("described style", "padding left").setText ("7");
    text ("action", "onMouseEnter").setText ("other()");
    text ("action", "onClick").setText ("stop('{{slot}}')");
    colour ("background color").setColour (juce::Colour (0xff00ff00));
    // Edits the element's actual width, which is why getWidth is checked for 90 below and not the
    // described style.
    text ("displayed style", "Width").setText ("90");
    test_support::runPostedMessages();

    EXPECT_EQ (element->getText(), "Cue B");
    EXPECT_EQ (element->describedStyle.paddingLeft.getValue(), 7);
    EXPECT_EQ (element->onMouseEnter, "other()");
    EXPECT_EQ (element->onClick.getTemplateText(), "stop('{{slot}}')");
    EXPECT_EQ (element->describedStyle.backgroundColor.getValue(), juce::Colour (0xff00ff00));
    EXPECT_EQ (element->getWidth(), 90);
    // Pixel (2, 2) lies within the new left padding of 7, so it should show the background and no
    // text.
    EXPECT_EQ (snapshot (*element).getPixelAt (2, 2), juce::Colour (0xff00ff00)) << "the widget took the new style";

    text ("general", "ID").setText ("renamed");
    test_support::runPostedMessages();
    EXPECT_EQ (element->getId(), "renamed");
}

TEST_F (ElementPropertyPanel, TheFontHeightSliderTakesMinusOneAndStaysInRange)
{
    panel.setComponent (element);
    test_support::runPostedMessages();
    auto& slider = *dynamic_cast<ComponentFontSizeProperty*> (row ("described style", "font height"));

    // Out-of-range numbers go to the nearest end: 400 becomes 250 and -50 becomes -1. Not-a-number
    // ends at -1 too. The 20 comes last to show that the row still takes ordinary values
    // afterwards.
    for (const auto& [given, kept] : { std::pair { -1.0, -1 }, { 400.0, 250 }, { -50.0, -1 }, { std::nan (""), -1 }, { 20.0, 20 } })
    {
        slider.setValue (given);
        test_support::runPostedMessages();
        EXPECT_EQ (element->describedStyle.fontHeight.getValue(), kept) << given;
    }
}

TEST_F (ElementPropertyPanel, EditsWithoutAnElementAndAfterItIsGoneAreIgnored)
{
    const auto shown = element->getText();
    // No element has been set yet, but the rows already exist and take text.
    text ("general", "text").setText ("nobody");
    test_support::runPostedMessages();
    EXPECT_EQ (element->getText(), shown);

    panel.setComponent (element);
    test_support::runPostedMessages();
    panel.clearComponent();
    text ("general", "text").setText ("after clear");
    test_support::runPostedMessages();
    EXPECT_EQ (element->getText(), shown);
    EXPECT_EQ (text ("general", "text").getText(), "after clear") << "rows keep their texts";

    panel.setComponent (element);
    test_support::runPostedMessages();
    // Deletes the element the panel is still showing. The fixture's pointer is dangling from here
    // on, so the last check asks the panel and does not touch element.
    layout().removeChild ("cue", 0);
    text ("general", "text").setText ("into a deleted element");
    test_support::runPostedMessages();
    EXPECT_EQ (panel.getComponent(), nullptr);
}

TEST (PropertyPanelRows, ATextRowSendsOnlyForANewText)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;

    ComponentTextProperty row ("text", 100);
    row.addChangeListener (&counter);
    row.setText ("same");
    test_support::runPostedMessages();
    // The messages were run between the two calls because a ChangeBroadcaster merges pending
    // messages. Without that, two sends would also be counted as one.
    row.setText ("same");
    test_support::runPostedMessages();
    EXPECT_EQ (counter.count, 1);
    row.removeChangeListener (&counter);
}
