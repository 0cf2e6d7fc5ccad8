/*
 * Joins a controller list and a mapping tree on one page and keeps both in step with the mapping
 * being edited. A choice in the list box arrives in changeListenerCallback, which writes tag and
 * controller to the mapping; a controller change reported by the mapping arrives in
 * controllerChanged, which updates the list box and the tree. edit swaps the mapping for the
 * editors and moves the listener registration along with it; the destructor calls it with empty
 * arguments to let go.
 */
#include "program/marlowfen/ControllerEditorPage.h"

#include "midi/editors/ControllerInfoWindow.h"

namespace marlowfen_program
{

namespace controller_editor_page
{
    /** The information dialog inside the window of the component that asks for it: the dialog joins
        the component it is given, and a button is too small to show it (a window's own children are
        its frame, so its content is taken). */
    bool editInfo (control::ControllerInfo& info, juce::Component* owner, juce::LookAndFeel* lookAndFeel)
    {
        auto* parent = owner != nullptr ? owner->getTopLevelComponent() : nullptr;

        // Without such a window or content the top-level component itself is the parent; with no
        // owner it stays null, which dynamic_cast passes through.
        if (auto* window = dynamic_cast<juce::ResizableWindow*> (parent); window != nullptr && window->getContentComponent() != nullptr)
            parent = window->getContentComponent();

        return control::ControllerInfoWindow::edit (info, parent, lookAndFeel);
    }
} // namespace controller_editor_page

ControllerEditorPage::ControllerEditorPage (control::ControllerListBase& list) : controllers (list)
{
    controllers.getToolbar().infoEditor = &controller_editor_page::editInfo;
    // This editor captures the page, and the list lives longer, so the destructor resets it.
    list.infoEditor = [this] (control::ControllerInfo& info, juce::LookAndFeel* lookAndFeel)
    { return controller_editor_page::editInfo (info, this, lookAndFeel); };

    for (auto* child : std::initializer_list<juce::Component*> { &controllerFrame, &mappingsFrame, &controllers, &mappings })
        addAndMakeVisible (child);

    controllers.getListBox().addChangeListener (this);
}

ControllerEditorPage::~ControllerEditorPage()
{
    controllers.getListBox().removeChangeListener (this);
    controllers.getToolbar().getList().infoEditor = nullptr;
    edit ({}, {});
}

void ControllerEditorPage::edit (core::Ref<control::ControllerMappingBase> newMapping, LiveMappingStarter learn)
{
    // The old mapping must lose its listener before the reference is replaced, or it would go on
    // calling this page.
    if (mapping != nullptr)
        mapping->removeListener (this);

    mapping = std::move (newMapping);

    if (mapping != nullptr)
    {
        controllers.getListBox().selectController (mapping->getController().get());
        mapping->addListener (this);
    }

    mappings.setLiveMappingStarter (std::move (learn));
    mappings.setControllerMapping (mapping);
    controllers.getToolbar().setControllerMapping (mapping);
}

void ControllerEditorPage::controllerChanged (control::ControllerMappingBase*, core::Ref<control::Controller> controller)
{
    controllers.getListBox().selectController (controller.get());
    mappings.setControllerMapping (mapping);
}

void ControllerEditorPage::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (mapping == nullptr)
        return;

    mapping->setTag (controllers.getModel().getTagValue());
    mapping->setController (controllers.getListBox().getSelectedController());
}

void ControllerEditorPage::resized()
{
    auto area = getLocalBounds();
    // A page 800 wide gives frames of 280 and 520 and, 8 in from either side, editors of 264 and
    // 504.
    controllerFrame.setBounds (area.removeFromLeft (280));
    mappingsFrame.setBounds (area);
    controllers.setBounds (controllerFrame.getBounds().reduced (8, 16));
    mappings.setBounds (mappingsFrame.getBounds().reduced (8, 16));
}

} // namespace marlowfen_program
