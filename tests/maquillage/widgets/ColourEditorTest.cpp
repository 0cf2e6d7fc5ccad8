#include "maquillage/widgets/ColourEditorComponent.h"
#include "maquillage/widgets/ColourSelectorComp.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

/** An owner that keeps its colour in a field, as a parameter row does. */
class FieldColourEditor : public ColourEditorComponent
{
public:
    FieldColourEditor (bool canReset, bool onlySwatches) : ColourEditorComponent (canReset) { swatchesOnly = onlySwatches; }

    void setColour (juce::Colour c) override
    {
        colour = c;
        ++changes;
        refresh();
    }

    void resetToDefault() override { setColour (getDefaultColour()); }
    juce::Colour getColour() const override { return colour; }
    juce::Colour getDefaultColour() const override { return juce::Colour (0xff336699); }

    juce::Colour colour { 0xffff8000 };
    int changes = 0;
};

/** The popup opens on the press. A menu that sees the button released away from it closes, and
    the display's one pointer is moved by the other tests that share it: the tests check the
    popup while the button is still down. */
struct ColourEditor : DisplayWidgetFixture
{
    void press (juce::Component& component, juce::Point<int> point)
    {
        send (component, point, false);
        send (component, point, true);
        test_support::runPostedMessages();
    }
};

/** An asynchronous popup menu is a modal component while it is open. */
bool popupOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

TEST_F (ColourEditor, ThePopupFillsItsItemWithTheSelectorWithoutAResetButton)
{
    FieldColourEditor editor (false, false);
    ColourSelectorComp content (&editor, false, false);
    content.setSize (ColourEditorComponent::popupSize (false).x, ColourEditorComponent::popupSize (false).y);
    EXPECT_EQ (content.getSelector().getBounds(), juce::Rectangle<int> (0, 0, 300, 400));
    EXPECT_FALSE (content.getResetButton().isVisible());
    EXPECT_TRUE (content.getSelector().isVisible());
    EXPECT_EQ (content.getSelector().getCurrentColour(), editor.colour);

    test_support::runPostedMessages();
    EXPECT_EQ (editor.changes, 0) << "opening on the shown colour changes nothing";

    content.getSelector().setCurrentColour (juce::Colour (0xff00ff00), juce::sendNotification);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return editor.colour == juce::Colour (0xff00ff00); }, 60000));
}

TEST_F (ColourEditor, SwatchesOnlyPickASwatchByClick)
{
    FieldColourEditor editor (true, true);
    editor.setSwatches ({ juce::Colours::red, juce::Colours::blue, juce::Colours::white });
    ColourSelectorComp content (&editor, true, true);
    content.setSwatches (editor.getSwatches());
    content.setSize (300, 50);
    ASSERT_EQ (content.getSwatchRow().getNumSwatchComponents(), 3);
    EXPECT_FALSE (content.getSelector().isVisible());
    EXPECT_EQ (content.getSwatchRow().getSwatchComponent (1)->getBounds(), juce::Rectangle<int> (28, 4, 20, 15));

    window.addAndMakeVisible (content);
    click (*content.getSwatchRow().getSwatchComponent (1), { 5, 5 });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return editor.colour == juce::Colour (juce::Colours::blue); }, 60000));

    // Reset moves both the row and the selector to the default, and the owner follows.
    click (content.getResetButton(), { 5, 5 });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return editor.colour == editor.getDefaultColour(); }, 60000));
    EXPECT_EQ (content.getSwatchRow().getCurrentColourValue(), editor.getDefaultColour());
    EXPECT_EQ (content.getSelector().getCurrentColour(), editor.getDefaultColour());
    window.removeChildComponent (&content);
}

TEST_F (ColourEditor, PaintsItsColourAndValueAndOpensItsPopup)
{
    FieldColourEditor withText (true, false), swatchOnly (false, true);

    for (auto* editor : { &withText, &swatchOnly })
    {
        editor->setSize (120, 24);
        editor->refresh();
    }

    expectLooksLike (snapshot (withText), "colour-editor-with-text");
    expectLooksLike (snapshot (swatchOnly), "colour-editor-swatch-only");

    window.addAndMakeVisible (withText);
    press (withText, { 10, 10 });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return popupOpen(); }, 60000));
    juce::PopupMenu::dismissAllActiveMenus();
    send (withText, { 10, 10 }, false);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return ! popupOpen(); }, 60000));
    window.removeChildComponent (&withText);
}

TEST_F (ColourEditor, AnEditorDestroyedWhileItsPopupIsOpenClosesIt)
{
    auto editor = std::make_unique<FieldColourEditor> (true, false);
    editor->setSize (120, 24);
    window.addAndMakeVisible (*editor);
    press (*editor, { 10, 10 });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return popupOpen(); }, 60000));
    editor.reset();
    sendInWindow ({ 10, 10 }, false);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return ! popupOpen(); }, 60000));
    test_support::runPostedMessages(); // pending change messages find no editor (ASan would see a use after free)
}

} // namespace
