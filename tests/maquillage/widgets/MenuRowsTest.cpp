/*
 * Tests the rows of a popup menu, from the splitting of their text to the deletion of an entry.
 * The first three tests build the row or its text directly and look at the result. The last one
 * runs the whole path: a data source fills a button, a press opens its menu on the desktop, and
 * the row's delete button leads to a confirmation that removes the entry. Those steps happen on
 * the message loop, so each is waited for before the next one starts.
 */
#include "maquillage/scripting/DataSource.h"
#include "maquillage/widgets/DeletableItemComponent.h"
#include "maquillage/widgets/IconItemComponent.h"
#include "maquillage/widgets/MenuRowText.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"
#include "tests/maquillage/widgets/WidgetPictures.h"
#include "tests/support/MessageLoop.h"

namespace
{

using namespace maquillage;

TEST (MenuRows, TextsSplitAtTheEndMarker)
{
    // Only the first marker splits, so "a<end>b<end>c" keeps "b<end>c" on the right. The first
    // case also shows that the right part is trimmed.
    const struct
    {
        const char *whole, *text, *right;
    } cases[] = { { "Load<end>  Ctrl+L  ", "Load", "Ctrl+L" }, { "Plain", "Plain", "" }, { "<end>only right", "", "only right" },
                  { "a<end>b<end>c", "a", "b<end>c" } };

    for (const auto& c : cases)
    {
        const auto parts = MenuRowText::of (c.whole);
        EXPECT_EQ (parts.text, c.text) << c.whole;
        EXPECT_EQ (parts.rightText, c.right) << c.whole;
    }
}

// The drawing is 100 by 100, a size no case below expects, so a picture that kept the drawing's
// own size would fail.
std::unique_ptr<juce::Drawable> square()
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    juce::Path p;
    p.addRectangle (0.0f, 0.0f, 100.0f, 100.0f);
    drawable->setPath (p);
    drawable->setFill (juce::Colours::red);
    return drawable;
}

TEST (MenuRows, DrawingsBecomePicturesOfTheItemHeight)
{
    const auto drawing = square();

    // Sizes of zero or less fall back to 14, 20 is taken as it is, and 100000 stops at 1024, which
    // bounds the memory a row's picture can take.
    for (const auto& [iconSize, expected] : { std::pair { -1, 14 }, { 0, 14 }, { 20, 20 }, { 100000, 1024 } })
    {
        IconItemComponent row ("svg", true, false, {}, drawing.get(), iconSize);
        EXPECT_EQ (row.getImage().getWidth(), expected) << iconSize;
        EXPECT_EQ (row.getImage().getHeight(), expected) << iconSize;
    }
}

TEST (MenuRows, ATickedIconRowShowsOneTick)
{
    juce::Image picture (juce::Image::ARGB, 12, 12, true);
    juce::Graphics (picture).fillAll (juce::Colours::blue);

    juce::LookAndFeel_V4 look;
    // The typeface is fixed because the row's text is part of the reference picture.
    look.setDefaultSansSerifTypefaceName ("Liberation Sans");
    look.setColour (juce::PopupMenu::textColourId, juce::Colours::black);

    for (const auto& [ticked, name] : { std::pair { true, "menu-icon-row-ticked" }, { false, "menu-icon-row" } })
    {
        IconItemComponent row ("Preset<end>F1", true, ticked, picture, nullptr, 20);
        row.setLookAndFeel (&look);
        row.setSize (160, 20);
        widget_pictures::expectLooksLikeReference (row, name);
        row.setLookAndFeel (nullptr);
    }
}

/** Finds the first component of class T among the desktop's windows. */
template <typename T>
T* findOnDesktop()
{
    // The lambda calls itself, so it needs a declared std::function type. It tests a component
    // before its children and gives null when nothing matches.
    std::function<T* (juce::Component&)> search = [&] (juce::Component& c) -> T*
    {
        if (auto* found = dynamic_cast<T*> (&c))
            return found;

        for (auto* child : c.getChildren())
            if (auto* found = search (*child))
                return found;

        return nullptr;
    };

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* found = search (*juce::Desktop::getInstance().getComponent (i)))
            return found;

    return nullptr;
}

TEST (MenuRows, TheDeleteButtonRemovesTheEntryOnceConfirmed)
{
    DataSource source ("data://test/rows", DataSource::singleSelection, DataSource::allAvailable);

    for (const auto* text : { "kept", "mine" })
    {
        juce::PropertySet entry;
        entry.setValue ("default", text);
        // Only "mine" is marked "1", so the open menu must hold a single deletable row, which the
        // instance count checks.
        entry.setValue ("userEditableEntryType", juce::String (text) == "mine" ? "1" : "0");
        source.addItem (entry, false);
    }

    juce::Component window;
    window.setSize (200, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    StylableImageButtonComponent button;
    window.addAndMakeVisible (button);
    button.setBounds (10, 10, 100, 20);
    button.initialise ({}, "entries", nullptr, nullptr, nullptr);
    source.addListener (&button, true);

    static_cast<juce::Component&> (button).mouseDown (test_support::mouseEventOn (button));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return findOnDesktop<DeletableItemComponent>() != nullptr; }));
    EXPECT_EQ (DeletableItemComponent::getLiveInstanceCount(), 1);

    // triggerClick() only posts the click, so the loop has to run before the confirmation exists.
    // By then the menu has closed and its row is gone.
    findOnDesktop<DeletableItemComponent>()->getDeleteButton().triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return findOnDesktop<juce::AlertWindow>() != nullptr; }));
    EXPECT_FALSE (button.isMenuShowing());
    EXPECT_EQ (DeletableItemComponent::getLiveInstanceCount(), 0);

    auto* confirmation = findOnDesktop<juce::AlertWindow>();
    EXPECT_EQ (confirmation->getName(), "Remove");
    // The result 1 stands for the confirming answer; the entry leaves the source only once the
    // loop has delivered it.
    confirmation->exitModalState (1);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return source.getNumItems() == 1; }));
    EXPECT_EQ (source.getStringAt (0, "default"), "kept");
    // The button was declared after the source and is destroyed first, so it leaves the listener
    // list while both are alive.
    source.removeListener (&button);
}

} // namespace
