/*
 * Checks the simple widgets that replace the normal ones when an element's style sets debug. The
 * fixture registers them with a component factory, makes elements from a tag and a style, and
 * keeps them alive while a test uses the hosted widget. The tests then check which class each tag
 * gives, how control values are taken without notifying listeners, and how a block chooses its
 * colour.
 */
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/widgets/DebugWidgets.h"
#include "maquillage/widgets/StylableDebugButtonComponent.h"
#include "maquillage/widgets/StylableDebugComponent.h"
#include "maquillage/widgets/StylableDebugEditComponent.h"
#include "maquillage/widgets/StylableDebugSliderComponentRotary.h"
#include "maquillage/widgets/StylableDebugSliderComponentVertical.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace maquillage;

namespace DebugWidgetsTest
{

/** The factory with the debug widgets, making elements whose style sets "debug". */
class DebugWidgets : public ::testing::Test
{
protected:
    // The registration must come before the first make, since the factory creates the widgets by
    // tag.
    DebugWidgets()
    {
        registerDebugWidgets (factory);
        debugStyle.debug = juce::String ("true");
    }

    ~DebugWidgets() override
    {
        // Members are destroyed only after this body has run, so the elements are released by hand
        // to be gone before the layout manager is deleted.
        made.clear();
        LayoutManager::deleteInstance();
    }

    /** The widget made for an element of the tag, or null. */
    template <typename Widget>
    Widget* make (const juce::String& tag, const juce::String& text = {}, const LayoutComponentStyle* style = nullptr)
    {
        // Held in a member so that the XML outlives the call; the next make replaces it.
        element = std::make_unique<juce::XmlElement> (tag);
        // Without a style of its own an element gets debugStyle, so it becomes a debug widget by
        // default.
        auto component = factory.createLayoutComponent (tag, "deck", text, style != nullptr ? *style : debugStyle, nullptr,
                                                        nullptr, element.get());

        if (component == nullptr)
            return nullptr;

        // Gives null if the element hosts another class, which is how the tests check the type.
        auto* widget = dynamic_cast<Widget*> (component->getHostedComponent());
        // The element is kept even when the cast fails. A returned widget stays valid until the
        // fixture ends, because a growing vector moves the owning pointers and not the elements.
        made.push_back (std::move (component));
        return widget;
    }

    LayoutComponentFactory factory;
    LayoutComponentStyle debugStyle;
    std::unique_ptr<juce::XmlElement> element;
    std::vector<std::unique_ptr<LayoutComponent>> made;
};

/** Counts what a slider or button tells its listeners. */
struct Notices : juce::Slider::Listener, juce::Button::Listener
{
    // Sliders and buttons share one count, as the tests only need to know that nothing was
    // reported.
    void sliderValueChanged (juce::Slider*) override { ++count; }
    void buttonClicked (juce::Button*) override { ++count; }
    int count = 0;
};

TEST_F (DebugWidgets, EachTagWithDebugSetBecomesItsPlainStandIn)
{
    EXPECT_NE (make<StylableDebugComponent> ("block"), nullptr);
    EXPECT_NE (make<StylableDebugButtonComponent> ("button"), nullptr);
    EXPECT_NE (make<StylableDebugEditComponent> ("edit"), nullptr);
    EXPECT_NE (make<StylableDebugSliderComponentRotary> ("slider-rotary"), nullptr);

    auto* horizontal = make<StylableDebugSliderComponent> ("slider-horizontal");
    ASSERT_NE (horizontal, nullptr);
    // The tag name is that of the debug widget and not the slider-horizontal that was asked for.
    EXPECT_EQ (horizontal->getTagName(), "debug-slider-horizontal");
    EXPECT_EQ (horizontal->getSliderStyle(), juce::Slider::LinearHorizontal);

    // Any widget would pass the cast to juce::Component, so the null is not due to a wrong type.
    EXPECT_EQ (make<juce::Component> ("debugSliderComponent"), nullptr) << "the shared base is never made";
    // The base class answers horizontal even for the vertical tag. The vertical look comes with
    // the derived class, as the next test shows.
    EXPECT_EQ (StylableDebugSliderComponent::styleForTag ("debug-slider-vertical"), juce::Slider::LinearHorizontal);
}

TEST_F (DebugWidgets, AVerticalDebugSliderTakesNormalValuesWithoutNotifying)
{
    auto* slider = make<StylableDebugSliderComponentVertical> ("slider-vertical");
    ASSERT_NE (slider, nullptr);
    EXPECT_EQ (slider->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::NoTextBox);
    // The range makes the proportion differ from the value: 0.25 of 0 to 200 is 50, and 50 / 200
    // reads back as 0.25.
    slider->setRange (0.0, 200.0);

    Notices notices;
    slider->addListener (&notices);
    const control::ControlAddress address;

    slider->setControlValue (address, control::ControlValue::normal (0.25));
    EXPECT_DOUBLE_EQ (slider->getValue(), 50.0) << "a quarter of the range";
    EXPECT_DOUBLE_EQ (slider->getControlValue (address).getNormal(), 0.25);

    // Values that hold no proportion leave the slider where it was.
    for (const auto& other : { control::ControlValue::logic (true), control::ControlValue::integer (7),
                               control::ControlValue::string ("x"), control::ControlValue(),
                               control::ControlValue::real (std::numeric_limits<double>::quiet_NaN()) })
    {
        // The slider stays at 50 throughout, so a value that was wrongly accepted shows up at its
        // own step, named by the message.
        slider->setControlValue (address, other);
        EXPECT_DOUBLE_EQ (slider->getValue(), 50.0) << other.toString();
    }

    // Slider and button notifications can be asynchronous, so pending messages run before the
    // count is checked.
    test_support::runPostedMessages();
    EXPECT_EQ (notices.count, 0);
    // The slider belongs to the fixture and outlives the local listener, so the listener has to be
    // removed before it goes out of scope.
    slider->removeListener (&notices);
}

TEST_F (DebugWidgets, ADebugButtonShowsItsTextAndTakesLogicValuesWithoutAClick)
{
    auto* button = make<StylableDebugButtonComponent> ("button", "Play");
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getButtonText(), "Play");
    EXPECT_TRUE (button->interceptsMouseClicks());

    Notices notices;
    button->addListener (&notices);
    const control::ControlAddress address;

    // The kind of value decides its effect: logic sets the toggle state, and a string replaces the
    // text.
    button->setControlValue (address, control::ControlValue::logic (true));
    EXPECT_TRUE (button->getToggleState());
    EXPECT_TRUE (button->getControlValue (address).getLogic());

    button->setControlValue (address, control::ControlValue::string ("Stop"));
    EXPECT_EQ (button->getText(), "Stop");

    control::ControlValue unset;
    // An unset string is still of the string kind, so it clears the text instead of being ignored.
    unset.setUnsetString();
    button->setControlValue (address, unset);
    EXPECT_EQ (button->getText(), "");

    test_support::runPostedMessages();
    EXPECT_EQ (notices.count, 0);
    button->removeListener (&notices);

    auto* edit = make<StylableDebugEditComponent> ("edit", "typed");
    ASSERT_NE (edit, nullptr);
    // The qualified call reads what the text editor itself holds, whatever getText the widget
    // offers.
    EXPECT_EQ (edit->juce::TextEditor::getText(), "typed");
    edit->setControlValue (address, control::ControlValue::string ("from the control"));
    EXPECT_EQ (*edit->getControlValue (address).getString(), "from the control");
    // An edit ignores logic values and keeps its text.
    edit->setControlValue (address, control::ControlValue::logic (true));
    EXPECT_EQ (edit->juce::TextEditor::getText(), "from the control");
}

TEST_F (DebugWidgets, ABlockKeepsItsBackgroundColourOrChangesColourOnEveryPaint)
{
    auto* random = make<StylableDebugComponent> ("block");
    ASSERT_NE (random, nullptr);
    EXPECT_FALSE (random->getBlockColour().isSet());

    std::set<juce::uint32> colours;

    // Without a background colour each call picks a new one. Two different colours in twenty calls
    // are enough, so an occasional repeat does not fail the test.
    for (int i = 0; i < 20; ++i)
        colours.insert (random->getPaintColour().getARGB());

    EXPECT_GT (colours.size(), 1u);

    // Copied from debugStyle to keep the debug setting, without which the tag would not give the
    // debug block.
    auto coloured = debugStyle;
    coloured.backgroundColor = juce::String ("ff102030");
    auto* fixed = make<StylableDebugComponent> ("block", {}, &coloured);
    ASSERT_NE (fixed, nullptr);
    EXPECT_EQ (fixed->getPaintColour().getARGB(), 0xff102030u);

    // Painted: the fill, with the name and size written over it in a contrasting colour.
    fixed->setSize (120, 40);
    const auto picture = fixed->createComponentSnapshot (fixed->getLocalBounds(), true, 1.0f);
    // Close to the top edge and clear of the text, so the pixel shows the plain fill.
    EXPECT_EQ (picture.getPixelAt (60, 2).getARGB(), 0xff102030u);
    bool written = false;

    // Scans the middle row of the 40 pixel height, where the text runs. The fill's brightness is
    // 0x30 / 255, about 0.19, so only the text can exceed 0.5.
    for (int x = 0; x < 120 && ! written; ++x)
        written = picture.getPixelAt (x, 20).getBrightness() > 0.5f;

    EXPECT_TRUE (written) << "white text on the dark block";

    // The colour can also be changed after creation, and the next paint colour follows it.
    fixed->setBackgroundColour ("ff00ff00");
    EXPECT_EQ (fixed->getPaintColour().getARGB(), 0xff00ff00u);
}

} // namespace DebugWidgetsTest
