/*
 * Lists the targets that a controller's mappings can be made for, as a searchable tree whose
 * hidden root is this component itself. A new mapping, search text or language leads to a rebuild,
 * which creates the groups afresh and restores which were open; groups create their rows as they
 * open. Groups and rows come back here for the mapping set, the colours, the search test and the
 * actions. Without a mapping the tree is empty, and the control centre must not be asked for.
 */
#include "midi/editors/EventMappingTreeEditor.h"

#include "control/ControlCenter.h"
#include "control/ControlDescription.h"
#include "mapping/EventMappingSet.h"
#include "midi/editors/EventMappingGroupNode.h"

namespace control
{

/** The tree view, whose background takes the editor's right click. */
class EventMappingTreeEditor::Tree : public juce::TreeView
{
public:
    explicit Tree (EventMappingTreeEditor& owner) : editor (owner) {}

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (event.mods.isPopupMenu())
            editor.showMappingsMenu();
        else
            juce::TreeView::mouseDown (event);
    }

private:
    EventMappingTreeEditor& editor;
};

namespace tree_editor
{
// The first two are covered by groups of their own kind in addGroups; the last gets no group.
const juce::StringArray familiesWithoutGroup { "Application", "Modifiers", "Registers" };
}

EventMappingTreeEditor::EventMappingTreeEditor() : treeView (std::make_unique<Tree> (*this)), tree (*treeView)
{
    addAndMakeVisible (tree);
    tree.setRootItem (this);
    // The root has no row, so the groups stand at the top level.
    tree.setRootItemVisible (false);
    tree.setDefaultOpenness (false);
    tree.setIndentSize (16);
    setLinesDrawnForSubItems (false);

    showSearchHint();
    search.addListener (this);
    addAndMakeVisible (search);
    setColours (backgroundColour, textColour, createColour, removeColour, editColour);
    // Stays disabled until a mapping that has a controller is set.
    setEnabled (false);
}

void EventMappingTreeEditor::showSearchHint()
{
    search.setTextToShowWhenEmpty (juce::translate ("Search"), juce::Colour (0xff555555));
}

void EventMappingTreeEditor::languageChanged()
{
    rebuild();
    showSearchHint();
}

EventMappingTreeEditor::~EventMappingTreeEditor()
{
    search.removeListener (this);
    // Leaves the mapping set's listeners and deletes the groups while this object is still whole.
    setControllerMapping ({});
    // The tree view does not own its root, which is this object, so it has to let go of it before
    // the object is gone.
    tree.setRootItem (nullptr);
}

void EventMappingTreeEditor::setControllerMapping (core::Ref<ControllerMappingBase> newMapping)
{
    // Done before the reference is replaced, because dropping it may release the set.
    if (mapping != nullptr)
        mapping->getEventMappingSet().removeListener (this);

    mapping = std::move (newMapping);
    const auto controller = mapping != nullptr ? mapping->getController() : core::Ref<Controller>();
    setEnabled (controller != nullptr);
    // Must be settled before the rebuild, since rows read it while they create their buttons. No
    // controller counts as read-only, like a built-in one.
    readOnly = controller == nullptr || controller->isBuiltin();

    if (mapping != nullptr)
        mapping->getEventMappingSet().addListener (this);

    rebuild();
}

EventMappingSet* EventMappingTreeEditor::getEventMappingSet() const
{
    return mapping != nullptr ? &mapping->getEventMappingSet() : nullptr;
}

ControlCenter& EventMappingTreeEditor::getControlCenter() const
{
    // Callers need a mapping first; the assertion checks this in debug builds only, and the next
    // line dereferences it.
    jassert (mapping != nullptr);
    return mapping->getEventMappingSet().getControlCenter();
}

juce::String EventMappingTreeEditor::getUniqueName() const
{
    return mapping != nullptr ? mapping->getEventMappingSet().getXmlTagName() : juce::String ("mappings");
}

// Each word must occur somewhere in the text, in any order and case: "vol deck" matches "Deck
// Volume". Empty words are skipped, and with no words every text matches.
bool EventMappingTreeEditor::matchesSearch (const juce::String& text) const
{
    for (int i = searchWords.size(); --i >= 0;)
        if (searchWords[i].isNotEmpty() && ! text.containsIgnoreCase (searchWords[i]))
            return false;

    return true;
}

bool EventMappingTreeEditor::isListed (const ControlAddress& address)
{
    auto* set = getEventMappingSet();
    ControlDescription description;

    // The null check comes first because the calls after it need a mapping. Describing the control
    // also fills in the description that the tests below read.
    if (set == nullptr || ! set->canMapTarget (set->makeMapping (address)) || ! getControlCenter().describeControl (address, description))
        return false;

    // All the words must match in the display name or all in the family name. "deck volume" does
    // not list a control named "Volume" in a family named "Deck", as neither name has both words.
    if (! searchWords.isEmpty() && ! matchesSearch (description.displayName) && ! matchesSearch (description.familyName))
        return false;

    return description.isInput() && ! description.hidden;
}

void EventMappingTreeEditor::rebuild()
{
    // Taken before the items are deleted, as the state is read from them. Restoring it opens the
    // matching groups, and that is what fills them with rows.
    const auto openness = tree.getOpennessState (true);
    clearSubItems();

    if (mapping != nullptr)
        addGroups();

    if (openness != nullptr)
        tree.restoreOpennessState (*openness, true);

    repaint();
}

void EventMappingTreeEditor::addGroups()
{
    auto& centre = getControlCenter();
    const auto commands = centre.getApplicationCommandsInCategory ("Application");

    // A group is added only if at least one of its addresses is listed, so a search also thins out
    // the groups.
    if (std::any_of (commands.begin(), commands.end(), [this] (const ControlAddress& address) { return isListed (address); }))
        addSubItem (new EventMappingGroupNode (*this, EventMappingGroupNode::Kind::application, "Application"));

    for (const auto& family : centre.getFamilyNames())
        if (! tree_editor::familiesWithoutGroup.contains (family))
            addDeviceGroups (family);

    auto* set = getEventMappingSet();
    const auto modifiers = centre.getModifierAddresses();

    if (std::any_of (modifiers.begin(), modifiers.end(),
                     [this, set] (const ControlAddress& address) { return set->canMapTarget (set->makeMapping (address)) && isListed (address); }))
        addSubItem (new EventMappingGroupNode (*this, EventMappingGroupNode::Kind::modifiers, "Modifiers"));
}

void EventMappingTreeEditor::addDeviceGroups (const juce::String& family)
{
    auto& centre = getControlCenter();
    const auto devices = centre.getDevicesOfFamilyName (family);

    if (devices.empty())
        return;

    // The first device's controls serve as the list for the whole family; the loop below points a
    // copy of each at the device in turn.
    const auto controls = centre.getAddressesOfFamily (family, devices.front());

    for (const auto device : devices)
    {
        for (auto address : controls)
        {
            if (devices.size() > 1 && address.getSpace() == ControlAddress::controlSpace)
                address.setDevice (DeviceIndex ((std::uint32_t) device));

            if (! isListed (address))
                continue;

            // One listed control is enough to add the group, so the loop stops here. With a single
            // device the title is the family name; with several it is the instance name, or the
            // family name if that is empty.
            auto title = devices.size() > 1 ? centre.getInstanceName ((int) address.getFamily().get(), device) : juce::String();
            addSubItem (new EventMappingGroupNode (*this, EventMappingGroupNode::Kind::device, title.isNotEmpty() ? title : family, family, device));
            break;
        }
    }
}

void EventMappingTreeEditor::startLiveMapping (const ControlAddress& target, int index)
{
    // Without a starter the request is dropped.
    if (liveMappingStarter != nullptr)
        liveMappingStarter (target, index);
}

void EventMappingTreeEditor::showMappingsMenu()
{
    const auto controller = mapping != nullptr ? mapping->getController() : core::Ref<Controller>();

    // The mappings of a built-in controller cannot be cleared, so the menu does not open for it.
    if (controller == nullptr || controller->isBuiltin())
        return;

    juce::PopupMenu menu;
    menu.addSectionHeader ("Mappings");
    menu.addItem (1, "Clear All");
    // The menu and the question after it both return at once and answer later, so the editor may
    // be deleted during either; each callback checks the weak pointer again.
    menu.showMenuAsync (juce::PopupMenu::Options(), [safe = juce::Component::SafePointer<EventMappingTreeEditor> (this)] (int chosen) {
        if (chosen != 1 || safe == nullptr)
            return;

        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, juce::translate ("Reset to defaults"),
                                            juce::translate ("Reset all the mappings?"), juce::translate ("Reset"), {}, nullptr,
                                            juce::ModalCallbackFunction::create ([safe] (int confirmed) {
                                                if (confirmed != 0 && safe != nullptr)
                                                    safe->clearAllMappings();
                                            }));
    });
}

void EventMappingTreeEditor::clearAllMappings()
{
    if (auto* set = getEventMappingSet())
        set->clear();
}

void EventMappingTreeEditor::setColours (juce::Colour background, juce::Colour text, juce::Colour createC, juce::Colour removeC,
                                         juce::Colour editC)
{
    backgroundColour = background;
    textColour = text;
    createColour = createC;
    removeColour = removeC;
    editColour = editC;
    tree.setColour (juce::TreeView::backgroundColourId, backgroundColour);
    repaint();
}

void EventMappingTreeEditor::textEditorTextChanged (juce::TextEditor&)
{
    searchWords.clear();
    // Quotes hold a run together but stay in the token until they are stripped below: "hot cue" in
    // quotes followed by 1 gives the words hot cue and 1. Empty text leaves no words, which lists
    // everything again.
    searchWords.addTokens (search.getText(), " \t\r\n", "\"");

    // A quoted run is one word, without its quotes.
    for (auto& word : searchWords)
        word = word.unquoted();

    rebuild();
}

void EventMappingTreeEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Sent with a change message, so that the listener clears the words and rebuilds the tree
    // without the filter.
    search.setText ({}, true);
    search.giveAwayKeyboardFocus();
    grabKeyboardFocus();
}

bool EventMappingTreeEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == 'F' && key.getModifiers().isCtrlDown())
    {
        search.grabKeyboardFocus();
        return true;
    }

    // Any other key is left to the parent components.
    return false;
}

void EventMappingTreeEditor::resized()
{
    // The search field keeps a strip of 24 pixels at the bottom, and the tree takes the rest.
    tree.setBounds (0, 0, getWidth(), getHeight() - 24);
    search.setBounds (0, getHeight() - 24, getWidth(), 24);
}

} // namespace control
