#pragma once

#include "mapping/EventMappingSetListener.h"
#include "mapping/control/ControllerMappingBase.h"
#include "services/babylon/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace control
{

class ControlCenter;

/** The "Mappings" page of a controller: every command the attached controller mapping may drive, in
    groups by family and device (and the application's and the modifiers'), each command a row with
    its mappings and the buttons that learn, change and remove them. A search field under the tree
    keeps the commands whose name (or, failing that, family) holds every word. A built-in controller
    is shown read-only; a new language rebuilds the tree. Groups are filled when opened and emptied when closed; which are open
    survives every rebuild. Message thread. */
class EventMappingTreeEditor : public juce::Component,
                               public juce::TreeViewItem,
                               private EventMappingSetListener,
                               private babylon::LocalisationListener,
                               private juce::TextEditor::Listener
{
public:
    /** Runs the learn window of a command's mapping (index -1: a new one), modally. */
    using LiveMappingStarter = std::function<void (const ControlAddress& target, int index)>;

    EventMappingTreeEditor();
    ~EventMappingTreeEditor() override;

    void setControllerMapping (core::Ref<ControllerMappingBase> mapping);
    void setLiveMappingStarter (LiveMappingStarter starter) { liveMappingStarter = std::move (starter); }

    /** Whether the command has a row: the set maps it, it is an input and not hidden, and the search words match. */
    virtual bool isListed (const ControlAddress& address);
    void startLiveMapping (const ControlAddress& target, int index);
    /** The right-click menu of a user controller's tree: clearing all its mappings, once confirmed. */
    void showMappingsMenu();
    /** Every mapping of the set goes. */
    void clearAllMappings();

    void setColours (juce::Colour background, juce::Colour text, juce::Colour create, juce::Colour remove, juce::Colour edit);
    juce::Colour getTextColour() const noexcept { return textColour; }
    juce::Colour getCreateColour() const noexcept { return createColour; }
    juce::Colour getRemoveColour() const noexcept { return removeColour; }
    juce::Colour getEditColour() const noexcept { return editColour; }

    EventMappingSet* getEventMappingSet() const;
    ControlCenter& getControlCenter() const;
    bool isReadOnly() const noexcept { return readOnly; }

    juce::TreeView& getTree() noexcept { return tree; }
    juce::TextEditor& getSearchField() noexcept { return search; }
    /** Whether every search word occurs in the text, case aside. */
    bool matchesSearch (const juce::String& text) const;
    /** Rebuilds the groups, keeping those open that were. */
    void rebuild();

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    class Tree;

    core::Ref<ControllerMappingBase> mapping;
    std::unique_ptr<Tree> treeView;
    juce::TreeView& tree;
    juce::TextEditor search;
    juce::Colour backgroundColour { 0x00ffffff }, textColour { 0xff000000 }, createColour { 0xff008000 }, removeColour { 0xffff0000 },
        editColour { 0xff0000ff };
    bool readOnly = true;
    juce::StringArray searchWords;
    LiveMappingStarter liveMappingStarter;

    void mappingsChanged (EventMappingSet*) override { rebuild(); }
    void languageChanged() override;
    void showSearchHint();
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void addGroups();
    void addDeviceGroups (const juce::String& family);
};

} // namespace control
