/*
 * Assembles a debug window around a layout manager and connects its parts. Buttons and style
 * switches queue reloads on the message loop, and when the layout manager reports a loaded layout
 * the source lists are refreshed and the property panel lets go of its element. A source picked in
 * a list replaces the text in the code view. The window's parts are members that the content
 * component, the tabs and the native window only refer to, so the destructor has to detach them in
 * order.
 */
#include "maquillage/widgets/LayoutDebugWindow.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinManager.h"
#include "maquillage/widgets/DebugBodyProxyComponent.h"

namespace maquillage
{

namespace layout_debug_window
{
const juce::Colour tabColour (0xff555555);
// The order matters: buttonClicked works out from a button's index what to reload.
const char* const buttonTexts[] = { "Reload Layout and Style", "Reload Layout", "Reload Style" };

const char* const banner = "<!--\n"
                           "                                 _ _ _\n"
                           "  _ __ ___   __ _  __ _ _   _(_) | | __ _  __ _  ___\n"
                           " | '_ ` _ \\ / _` |/ _` | | | | | | |/ _` |/ _` |/ _ \\\n"
                           " | | | | | | (_| | (_| | |_| | | | | (_| | (_| |  __/\n"
                           " |_| |_| |_|\\__,_|\\__, |\\__,_|_|_|_|\\__,_|\\__, |\\___|\n"
                           "                     |_|                  |___/\n"
                           "\n"
                           "-->\n";
} // namespace layout_debug_window

using namespace layout_debug_window;

LayoutDebugWindow::Content::Content (LayoutDebugWindow& debugWindow) : owner (debugWindow)
{
    for (auto* button : owner.reloadButtons)
        addAndMakeVisible (button);
    addAndMakeVisible (owner.tabs);
    addAndMakeVisible (*owner.codeView);
    // Comes last because it triggers resized(), which places all the children added above.
    setSize (bodyWidth, bodyHeight);
}

void LayoutDebugWindow::Content::resized()
{
    auto area = getLocalBounds();
    auto toolbar = area.removeFromTop (toolbarHeight);
    for (auto* button : owner.reloadButtons)
        button->setBounds (toolbar.removeFromLeft (button->getBestWidthForHeight (toolbarHeight) + 20));
    // The width is taken before the cut: at 850 by 700 the toolbar leaves 660 in height, the tabs
    // get 255 of the width and the code view the other 595.
    owner.tabs.setBounds (area.removeFromLeft (area.getWidth() * 30 / 100));
    owner.codeView->setBounds (area);
}

LayoutDebugWindow::LayoutDebugWindow (LayoutManager& inspected)
    : layoutManager (inspected), codeView (std::make_unique<juce::CodeEditorComponent> (codeDocument, &tokeniser))
{
    for (const auto* text : buttonTexts)
        reloadButtons.add (new juce::TextButton (text));
    for (auto* list : { &structureList, &styleList })
    {
        list->updateContent();
        list->setRowHeight (rowHeight);
    }
    for (auto* button : reloadButtons)
        button->addListener (this);
    debugToggle.addListener (this);
    // Must be in place before the content is made below, since its first layout sizes the tabs and
    // that call places the pages.
    tabs.addComponentListener (this);
    // The last argument leaves the page with this window; the tabs must not delete a member.
    tabs.addTab ("structure", tabColour, &structureList, false);
    tabs.addTab ("style", tabColour, &styleList, false);
    tabs.addTab ("watch", tabColour, &watchPage, false);
    watchPage.addAndMakeVisible (debugToggle);
    watchPage.addAndMakeVisible (propertyPanel);
    codeDocument.replaceAllContent (banner);

    layoutManager.addListener (this);
    content = std::make_unique<Content> (*this);
    window.setContentNonOwned (content.get(), true);
    window.setResizable (true, false);
    window.setUsingNativeTitleBar (true);
    window.setVisible (true);
}

LayoutDebugWindow::~LayoutDebugWindow()
{
    layoutManager.removeListener (this);
    // The window does not own the content, so it lets go of it before the content is deleted.
    window.clearContentComponent();
    window.setVisible (false);
    content.reset();
    for (auto* button : reloadButtons)
        button->removeListener (this);
    debugToggle.removeListener (this);
    tabs.removeComponentListener (this);
    // The tabs are declared before their pages and so are destroyed after them; they drop the
    // pages while these still exist.
    tabs.clearTabs();
    structureList.setModel (nullptr);
    styleList.setModel (nullptr);
}

void LayoutDebugWindow::skinLoaded()
{
    ready = true;
    // The models are made ready before the lists ask them for their rows again.
    structureModel.setReady (true);
    styleModel.setReady (true);
    structureList.updateContent();
    styleList.updateContent();
    propertyPanel.clearComponent();
}

void LayoutDebugWindow::showComponentProperties (LayoutComponent* component)
{
    propertyPanel.setComponent (component);
}

void LayoutDebugWindow::reloadLater (bool styles, bool layout)
{
    // Captures only the two flags and looks the manager up when the message runs, so neither this
    // window nor the manager has to exist by then.
    juce::MessageManager::callAsync ([styles, layout] {
        if (auto* manager = LayoutManager::getInstanceWithoutCreating())
            manager->reload (styles, false, layout);
    });
}

void LayoutDebugWindow::buttonClicked (juce::Button* button)
{
    if (button == &debugToggle)
    {
        const bool on = debugToggle.getToggleState();
        juce::MessageManager::callAsync ([on] {
            if (auto* manager = LayoutManager::getInstanceWithoutCreating(); manager != nullptr && manager->getDebugBodyProxy() != nullptr)
                manager->getDebugBodyProxy()->setDebugTracking (on);
        });
        return;
    }
    const auto index = reloadButtons.indexOf (static_cast<juce::TextButton*> (button));
    // Index 0 reloads both, 1 only the layout and 2 only the styles. A button that is not in the
    // array has index -1 and does nothing.
    if (index >= 0)
        reloadLater (index != 1, index != 2);
}

void LayoutDebugWindow::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component != &tabs)
        return;
    const int w = tabs.getWidth(), h = tabs.getHeight();
    // With tabs of 255 by 660 each page gets 253 by 629 from y = 30. The lists start below the tab
    // bar; the property panel, inside the watch page, starts below the switch.
    for (auto* page : { (juce::Component*) &structureList, (juce::Component*) &styleList, (juce::Component*) &propertyPanel })
        page->setBounds (1, 30, w - 2, h - 31);
    debugToggle.setBounds (1, 0, w - 2, 20);
}

void LayoutDebugWindow::styleSourceToggled (StyleSourceOptionComponent& row)
{
    // The new state is stored before the reload is queued, so the reload finds it.
    layoutManager.setStyleFileEnabled (row.getKey(), row.getToggle().getToggleState());
    // The layout is built again too: a style-only reload keeps what the switched source's classes
    // gave the built components.
    reloadLater (true, true);
}

void LayoutDebugWindow::styleSourceSelected (const juce::String& key)
{
    codeDocument.replaceAllContent (SkinManager::getInstance().getSkinFileText (key));
}

} // namespace maquillage
