/*
 * Drives the component inspector through its tree rows, bounds editor and buttons, and checks the
 * outcome against the live skin. A test looks up the row of a component, selects it so that the
 * highlighter and the bounds editor take it up, then types values or clicks buttons and reads the
 * component back. Skin, console and inspector are shared instances reached through the fixture,
 * which deletes the developer tools after each test. The tree is a snapshot: once components are
 * added or the skin is reloaded, Refresh must be clicked and the posted messages run before new
 * rows can be found.
 */
#include "maquillage/widgets/ComponentBoundsEditor.h"
#include "maquillage/widgets/ComponentTreeViewItem.h"
#include "maquillage/widgets/DeveloperConsoleToolbarItemFactory.h"
#include "tests/maquillage/widgets/DeveloperToolsFixture.h"

using namespace maquillage;
using namespace developer_tools_fixture;

namespace DeveloperComponentsTest
{

class Inspector : public DeveloperToolsFixture
{
protected:
    static DeveloperComponents& inspector() { return DeveloperComponents::getInstance(); }

    // Searches depth first, a row before its sub-items, and compares components by address.
    // Leaving out the second argument starts at the root item; the recursion passes each sub-item
    // in turn.
    static ComponentTreeViewItem* rowOf (const juce::Component* component, juce::TreeViewItem* from = nullptr)
    {
        if (from == nullptr)
            from = inspector().getRootItem();

        auto* row = dynamic_cast<ComponentTreeViewItem*> (from);

        // A null cast ends the search here, which covers a tree without a root item as well as a
        // row of another type, so the loop below never dereferences null.
        if (row == nullptr || row->getComponent() == component)
            return row;

        for (int i = 0; i < from->getNumSubItems(); ++i)
            if (auto* found = rowOf (component, from->getSubItem (i)))
                return found;

        return nullptr;
    }

    /** Edits a row of the bounds editor as the property sheet does when the user types into it. */
    static void typeBound (const juce::String& row, const juce::String& text)
    {
        auto& panel = inspector().getBoundsEditor().getPanel();
        juce::TextPropertyComponent* property = nullptr;

        // Rows are told apart by the property's name, such as "w" or "x". The loop does not stop
        // at a match, so the last of several equal names would win.
        for (auto* found : findAll<juce::TextPropertyComponent> (panel))
            if (found->getName() == row)
                property = found;

        // A fatal assertion needs a function returning void, and it leaves this helper alone: the
        // calling test carries on with its next line.
        ASSERT_NE (property, nullptr) << row;
        property->setText (text);
        // Callers compare the bounds and the outline straight afterwards, so whatever the edit has
        // posted must have arrived by then.
        test_support::runPostedMessages();
    }

    // Collects matches at any depth below the parent, a match before its own descendants. The
    // parent itself is not tested.
    template <typename Kind>
    static juce::Array<Kind*> findAll (juce::Component& parent)
    {
        juce::Array<Kind*> found;

        for (auto* child : parent.getChildren())
        {
            if (auto* match = dynamic_cast<Kind*> (child))
                found.add (match);

            found.addArray (findAll<Kind> (*child));
        }

        return found;
    }

    // The highlighter is a child of the root component, so its bounds are in the root's
    // coordinates. An element's bounds are relative to its own parent and have to be converted
    // before the two can be compared.
    static juce::Rectangle<int> areaInRoot (juce::Component& component)
    {
        return layout().getRootComponent()->getLocalArea (&component, component.getLocalBounds());
    }
};

TEST_F (Inspector, ListsTheSkinsTreeAndEditsAnElementsBounds)
{
    auto* root = layout().getRootComponent();
    ASSERT_NE (inspector().getRootItem(), nullptr);
    EXPECT_EQ (inspector().getRootItem()->getComponent(), root);

    // Every element of the skin has its row, under its parent's.
    for (auto* id : { "list", "first", "second", "third", "panel", "42", "stage", "caseA", "scroller", "content" })
    {
        auto* element = find (id);
        auto* row = rowOf (element);
        ASSERT_NE (row, nullptr) << id;
        EXPECT_TRUE (row->getRowText().contains ("maquillage::LayoutComponent")) << row->getRowText();
        EXPECT_TRUE (row->getRowText().contains ("[id=" + juce::String (id) + "]")) << row->getRowText();
        const auto b = element->getBounds();
        // A row ends with x, y, width and height parted by single spaces: an element at 7, 12
        // sized 150 by 30 ends in "7 12 150 30". The bounds editor's text puts commas between them
        // instead.
        EXPECT_TRUE (row->getRowText().endsWith (juce::StringArray { juce::String (b.getX()), juce::String (b.getY()), juce::String (b.getWidth()), juce::String (b.getHeight()) }.joinIntoString (" ")));
    }

    auto* second = find ("second");
    // The second argument deselects the other rows first. The selection takes effect within the
    // call, so the highlighter is checked without running messages.
    rowOf (second)->setSelected (true, true);
    ASSERT_NE (inspector().getHighlighter(), nullptr);
    EXPECT_EQ (inspector().getHighlighter()->getParentComponent(), root) << "drawn on top of the skin";
    EXPECT_EQ (inspector().getHighlighter()->getBounds(), areaInRoot (*second));
    // Both flags start as true, so the check below fails if the call leaves them untouched.
    bool clicks = true, childClicks = true;
    inspector().getHighlighter()->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks) << "clicks reach the skin";

    const auto before = second->getBounds();
    auto& editor = inspector().getBoundsEditor();
    EXPECT_EQ (editor.getBoundsText(), juce::String (before.getX()) + ", " + juce::String (before.getY()) + ", "
                                           + juce::String (before.getWidth()) + ", " + juce::String (before.getHeight()));

    struct Edit
    {
        const char* row;
        const char* typed;
        juce::Rectangle<int> bounds;
    };

    // The edits build on one another: each expected rectangle carries the changes of the entries
    // above it, so reordering the entries means rewriting their bounds.
    const Edit edits[] = {
        { "w", "150", before.withWidth (150) },
        { "x", "7", before.withWidth (150).withX (7) },
        { "h", "abc", before.withWidth (150).withX (7).withHeight (0) }, // not a number: 0
        { "h", "-5", before.withWidth (150).withX (7).withHeight (0) },  // no negative size
        { "y", "12", before.withWidth (150).withX (7).withHeight (0).withY (12) },
    };

    for (const auto& edit : edits)
    {
        typeBound (edit.row, edit.typed);
        EXPECT_EQ (second->getBounds(), edit.bounds) << edit.row << "=" << edit.typed;
        EXPECT_EQ (inspector().getHighlighter()->getBounds(), areaInRoot (*second)) << "the outline follows";
    }

    // triggerClick() posts the click instead of performing it, so the messages must run before its
    // effect can be seen.
    inspector().getButton ("Copy Bounds").triggerClick();
    test_support::runPostedMessages();
    // The copied text holds the editor's values, not the component's: the height stays at the
    // typed -5 although the component was given 0.
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "7, 12, 150, -5");

    inspector().getButton ("Hide Highlight").triggerClick();
    test_support::runPostedMessages();
    EXPECT_EQ (inspector().getHighlighter(), nullptr);
}

TEST_F (Inspector, RowsFlagEmptyStrayAndDeletedComponents)
{
    auto* list = find ("list");
    // A parent component does not own its children. These pointers do, which lets the test delete
    // a component later while its row still exists.
    auto empty = std::make_unique<juce::Component> ("empty");
    // One side of zero is enough to count as having no size; the height of 30 does not help.
    empty->setBounds (0, 0, 0, 30);
    auto stray = std::make_unique<juce::Component> ("stray");
    // Covers x from -10 to 10, so half of it still lies within the list's left edge. Sticking out
    // in part already counts as being outside the parent.
    stray->setBounds (-10, 0, 20, 20);
    list->addChildComponent (*empty); // hidden
    list->addAndMakeVisible (*stray);

    inspector().getButton ("Refresh").triggerClick();
    test_support::runPostedMessages();

    auto* emptyRow = rowOf (empty.get());
    auto* strayRow = rowOf (stray.get());
    ASSERT_NE (emptyRow, nullptr);
    ASSERT_NE (strayRow, nullptr);
    EXPECT_TRUE (emptyRow->hasNoSize());
    EXPECT_FALSE (emptyRow->wasVisible());
    EXPECT_TRUE (strayRow->isOutsideParent());
    EXPECT_FALSE (strayRow->hasNoSize());
    EXPECT_FALSE (rowOf (list)->isOutsideParent());
    EXPECT_TRUE (rowOf (list)->mightContainSubItems());

    // Painted: red for no size (even hidden), yellow for outside the parent.
    for (auto [row, argb] : { std::pair { emptyRow, 0xffff0000u }, std::pair { strayRow, 0xffffff00u } })
    {
        // Right of the text, which the row draws from its left.
        juce::Image picture (juce::Image::ARGB, 1000, 20, true);
        // The picture starts out transparent, so the pixel read below holds nothing but what
        // paintItem() draws: the flag's colour at half opacity. The colour channels get a small
        // tolerance because they are rounded when stored multiplied by that alpha.
        juce::Graphics g (picture);
        row->paintItem (g, 1000, 20);
        const auto pixel = picture.getPixelAt (999, 1);
        const auto expected = juce::Colour (argb);
        EXPECT_NEAR (pixel.getFloatRed(), expected.getFloatRed(), 0.02f);
        EXPECT_NEAR (pixel.getFloatGreen(), expected.getFloatGreen(), 0.02f);
        EXPECT_NEAR (pixel.getFloatBlue(), expected.getFloatBlue(), 0.02f);
        EXPECT_NEAR (pixel.getFloatAlpha(), 0.5f, 0.01f);
    }

    // Deleted since the refresh: the row stays, says so, and selecting it does nothing.
    find ("panel")->setBounds (1, 2, 3, 4);
    // Gives the editor and the highlighter a live target with bounds unlike any other here, so
    // that a later selection that wrongly changed them would show.
    rowOf (find ("panel"))->setSelected (true, true);
    const auto boundsText = inspector().getBoundsEditor().getBoundsText();
    auto* highlighter = inspector().getHighlighter();
    stray.reset();
    EXPECT_TRUE (strayRow->getRowText().endsWith ("bounds=Component Deleted"));
    // This deselects the panel's row, yet editor and highlighter must stay with the panel.
    strayRow->setSelected (true, true);
    EXPECT_EQ (inspector().getBoundsEditor().getBoundsText(), boundsText);
    EXPECT_EQ (inspector().getHighlighter(), highlighter);

    // The editor edits no deleted component either.
    empty->setBounds (0, 0, 5, 5);
    // Loads 0, 0, 5, 5 into the editor while the component is still alive. After its deletion,
    // typing a width of 99 changes the editor's own text to "0, 0, 99, 5" and has no component to
    // reach.
    emptyRow->setSelected (true, true);
    empty.reset();
    typeBound ("w", "99");
    EXPECT_EQ (inspector().getBoundsEditor().getBoundsText(), "0, 0, 99, 5");
}

TEST_F (Inspector, AfterASkinReloadRefreshBuildsTheNewTree)
{
    // Kept for comparing addresses and not for reading through.
    const auto* oldRootItem = inspector().getRootItem();
    // Puts the highlighter into the old skin's root, so the reload takes place with an outline
    // showing.
    rowOf (find ("first"))->setSelected (true, true);

    // The reload the console's toolbar offers.
    toolbarItem (DeveloperConsoleToolbarItemFactory::reloadSkinId)->triggerClick();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return layout().getRootComponent() != nullptr && find ("first") != nullptr && ! layout().isReloading(); }));
    test_support::runPostedMessages();

    EXPECT_EQ (inspector().getRootItem(), oldRootItem) << "the tree is rebuilt only by Refresh";

    inspector().getButton ("Refresh").triggerClick();
    test_support::runPostedMessages();
    ASSERT_NE (inspector().getRootItem(), nullptr);
    // The new root item is recognised by its component. Its address would prove nothing, since an
    // allocator may hand out the old one again.
    EXPECT_EQ (inspector().getRootItem()->getComponent(), layout().getRootComponent());
    ASSERT_NE (rowOf (find ("first")), nullptr);

    rowOf (find ("third"))->setSelected (true, true);
    ASSERT_NE (inspector().getHighlighter(), nullptr);
    EXPECT_EQ (inspector().getHighlighter()->getParentComponent(), layout().getRootComponent());
}

TEST_F (Inspector, IsAPageOfTheDeveloperWindowWhichDeletesIt)
{
    // Showing a window needs a display; on a machine without one the test is reported as skipped,
    // not failed.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    console().showWindow (true);
    DeveloperComponents::showInDeveloperWindow();
    auto& pages = DeveloperWindow::getInstance().getPages();
    EXPECT_EQ (pages.getNumTabs(), 2);
    EXPECT_EQ (pages.getCurrentContentComponent(), &inspector());
    EXPECT_TRUE (inspector().isShowing());

    console().showWindow (true);
    EXPECT_EQ (pages.getCurrentContentComponent(), &console()) << "each shows its own page";

    // Places an outline in the skin's root, without which the loop at the end would have nothing
    // to catch.
    rowOf (find ("first"))->setSelected (true, true);
    // Deletes both pages along with the window, so neither `pages` nor a row may be used from here
    // on. The checks ask getInstanceWithoutCreating(), because getInstance() would make a new
    // inspector or console.
    DeveloperWindow::deleteInstance();
    EXPECT_EQ (DeveloperComponents::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (DeveloperComponents::getLiveInstanceCount(), 0);
    EXPECT_EQ (DeveloperConsole::getInstanceWithoutCreating(), nullptr);

    for (auto* child : layout().getRootComponent()->getChildren())
        EXPECT_EQ (dynamic_cast<DeveloperComponents::Highlighter*> (child), nullptr) << "the outline goes with it";
}

} // namespace DeveloperComponentsTest
