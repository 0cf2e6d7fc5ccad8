/*
 * Shows one command's mappings as buttons and turns their clicks into learning or removing. The
 * constructor first settles the target, then asks the mapping set how many mappings it has and
 * creates the buttons once; the row has no code to refresh them, so a changed set needs a new row.
 * Learning and removing are deferred and hold the editor and the address, not the row. Layout
 * works from the right edge inwards, and painting gives the name what the visible buttons leave.
 */
#include "midi/editors/EventMappingRow.h"

#include "control/ControlCenter.h"
#include "mapping/EventMappingSet.h"
#include "mapping/KeyboardEvent.h"
#include "mapping/midi/MidiEvent.h"
#include "midi/editors/EventMappingTreeEditor.h"
#include "midi/event/MidiEventText.h"

#include <limits>

namespace control
{

namespace mapping_row
{
// A null event fails both casts, as does an event of another type, and the text is then empty.
juce::String describe (const Event* event)
{
    if (const auto* keys = dynamic_cast<const KeyboardEvent*> (event))
        return keys->getDescription();

    if (const auto* message = dynamic_cast<const midi::MidiEvent*> (event))
        return midi::describeEvent (*message, false);

    return {};
}

juce::Font labelFont (int height)
{
    return juce::Font ((float) height * 0.7f);
}

/** Runs the action after the click that asked for it: learning and removing rebuild the tree, which
    deletes this row and its buttons while their click would still be running. */
std::function<void (int)> later (EventMappingTreeEditor& editor, std::function<void (EventMappingTreeEditor&, int)> action)
{
    // The editor itself may be gone when the message arrives; the weak pointer is then null and
    // the action is dropped.
    return [safe = juce::Component::SafePointer<EventMappingTreeEditor> (&editor), action] (int index) {
        juce::MessageManager::callAsync ([safe, action, index] {
            if (safe != nullptr)
                action (*safe, index);
        });
    };
}
} // namespace mapping_row

EventMappingRow::EventMappingRow (EventMappingTreeEditor& owner, const ControlAddress& address, const juce::String& groupText, int device)
    : editor (owner), target (address), presetText (groupText)
{
    // The row's own clicks belong to the tree item (its right click opens the editor's menu).
    setInterceptsMouseClicks (false, true);
    auto& centre = editor.getControlCenter();

    if (presetText.isNotEmpty())
    {
        // The first control found stands for the whole group: its address is the one counted,
        // learned and removed. If the search finds none, the target is the default address.
        const auto members = centre.searchControls (device, presetText);
        target = members.empty() ? ControlAddress() : members.front();

        if (target.getSpace() == ControlAddress::controlSpace)
            target.setDevice (DeviceIndex ((std::uint32_t) device));
    }

    text = centre.getControlName (target);
    auto* set = editor.getEventMappingSet();
    const auto entry = set->makeMapping (target);
    const auto count = set->countMappings (entry);
    addMappingButtons (entry, count);
    addToolButtons (count);
}

// Prefers the name the set has for the mapping, then the preset text, then a description of the
// event. A mapping that cannot be read, or that does not hold exactly one event, gets the fixed
// text.
juce::String EventMappingRow::labelOf (const EventMapping& entry, int index) const
{
    auto* set = editor.getEventMappingSet();
    // getMapping fills in its argument, so it works on a copy and the entry stays usable for the
    // name lookup.
    auto mapping = entry;

    if (! set->getMapping (mapping, index) || mapping.getEventCount() != 1)
        return "corrupted mapping";

    const auto name = set->getMappingName (entry, index);

    if (name.isNotEmpty())
        return name;

    return presetText.isNotEmpty() ? presetText : mapping_row::describe (mapping.getFirstEvent());
}

void EventMappingRow::addMappingButtons (const EventMapping& entry, int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto button = std::make_unique<EventMappingRowButton> (editor, EventMappingRowButton::Kind::change, presetText.isNotEmpty(), labelOf (entry, i));
        button->setEnabled (! editor.isReadOnly());
        button->onClick = [learn = learnLater(), i] { learn (i); };
        addAndMakeVisible (*button);
        changeButtons.push_back (std::move (button));
    }
}

void EventMappingRow::addToolButtons (int count)
{
    const auto complex = presetText.isNotEmpty();
    edit = std::make_unique<EventMappingRowButton> (editor, EventMappingRowButton::Kind::edit, complex);
    remove = std::make_unique<EventMappingRowButton> (editor, EventMappingRowButton::Kind::remove, complex);
    create = std::make_unique<EventMappingRowButton> (editor, EventMappingRowButton::Kind::create, complex);

    // The row owns the button, so capturing it is enough for the click itself; what is chosen then
    // runs later without the row.
    edit->onClick = [this] { chooseMapping (*edit, learnLater()); };
    remove->onClick = [this] {
        // The mapping is made again from the address when the action runs, and the set is asked
        // for again, since the editor may have lost its mapping by then.
        chooseMapping (*remove, mapping_row::later (editor, [address = target] (EventMappingTreeEditor& owner, int index) {
                           if (auto* set = owner.getEventMappingSet())
                               set->removeMapping (set->makeMapping (address), index);
                       }));
    };
    // Passes -1 where the mapping buttons pass their index from 0 up, as there is no existing
    // mapping to name.
    create->onClick = [learn = learnLater()] { learn (-1); };

    const auto editable = ! editor.isReadOnly();
    addChildComponent (*edit);
    addChildComponent (*remove);
    addChildComponent (*create);
    // Without a mapping there is nothing to edit or remove, so at most the create button shows; in
    // a read-only editor none of the three does.
    edit->setVisible (count >= 1 && editable);
    remove->setVisible (count >= 1 && editable);
    create->setVisible (count != std::numeric_limits<int>::max() && editable);
}

std::function<void (int)> EventMappingRow::learnLater() const
{
    return mapping_row::later (editor, [address = target] (EventMappingTreeEditor& owner, int index) { owner.startLiveMapping (address, index); });
}

void EventMappingRow::chooseMapping (juce::Button& button, const std::function<void (int)>& action)
{
    auto* set = editor.getEventMappingSet();
    const auto entry = set->makeMapping (target);
    // Counted anew at the click instead of relying on the number of buttons made earlier.
    const auto count = set->countMappings (entry);

    if (count == 1)
    {
        action (0);
        return;
    }

    juce::PopupMenu menu;

    for (int i = 0; i < count; ++i)
    {
        auto mapping = entry;
        set->getMapping (mapping, i);
        // Menu ids start at 1 because 0 reports a dismissed menu: the mapping at index 2 has id 3
        // and is handed on as 2. Members of a preset group are listed by their bare index.
        menu.addItem (i + 1, presetText.isNotEmpty() ? juce::String (i) : mapping_row::describe (mapping.getFirstEvent()));
    }

    menu.setLookAndFeel (&button.getLookAndFeel());
    // The callback holds the action and nothing of the row, so it still works if the tree has
    // replaced the row while the menu was open.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button), [action] (int chosen) {
        if (chosen > 0)
            action (chosen - 1);
    });
}

std::vector<juce::Component*> EventMappingRow::buttonsInOrder() const
{
    std::vector<juce::Component*> buttons;

    for (const auto& button : changeButtons)
        buttons.push_back (button.get());

    buttons.insert (buttons.end(), { edit.get(), remove.get(), create.get() });
    return buttons;
}

void EventMappingRow::resized()
{
    const auto textArea = juce::jmax (40, mapping_row::labelFont (getHeight()).getStringWidth (text)) + 4;
    const auto buttons = buttonsInOrder();
    auto x = getWidth();
    auto hidden = false;

    // Places the buttons from right to left. In a row 300 wide and 20 high with a text area of
    // 100, three plain symbols of 18 take x from 300 to 243. A mapping button of 72 then starts at
    // 171 and moves x to 170; the next starts at 98 and moves x to 97, which is less than 100, so
    // it is hidden and the edit button is enabled.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    {
        auto* button = static_cast<EventMappingRowButton*> (*it);
        const auto width = button->getBestWidth (getHeight() - 2);
        button->setBounds (x - width, 1, width, getHeight() - 2);

        // A button that wants no width takes no gap either.
        if (width > 0)
            x -= width + 1;

        if (button->getKind() == EventMappingRowButton::Kind::change)
        {
            button->setVisible (textArea <= x);
            hidden = hidden || textArea > x;
        }
    }

    // Mappings that do not fit stay reachable through the edit button's menu.
    edit->setEnabled (hidden);
}

void EventMappingRow::paint (juce::Graphics& g)
{
    auto right = getWidth();

    // Hidden mapping buttons keep their bounds, so they must be skipped or they would shorten the
    // name.
    for (auto* child : getChildren())
        if (child->isVisible())
            right = juce::jmin (right, child->getX());

    g.setColour (editor.getTextColour());
    g.setFont (mapping_row::labelFont (getHeight()));
    g.drawFittedText (text, 4, 0, juce::jmax (40, right - 5), getHeight(), juce::Justification::centredLeft, 1);
}

} // namespace control
