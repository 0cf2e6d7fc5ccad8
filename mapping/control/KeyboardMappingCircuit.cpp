/*
 * Holds keyboard mappings as rows, each with a chip graph of its own that turns a key event into a
 * command for the owning set. A row is addressed by its commands plus an index among the rows with
 * equal commands, and find turns that pair into a position. add and setOptions both go through
 * build, which must succeed before rows changes. Reading XML ends in add as well, while elements
 * whose control is unknown wait in pending until resolvePending runs.
 */
#include "mapping/control/KeyboardMappingCircuit.h"

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/ControlDescription.h"
#include "mapping/CommandSink.h"
#include "mapping/CommandSource.h"
#include "mapping/EventMappingSet.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "mapping/graph/SingleGraphPluginFactory.h"
#include "mapping/graph/XmlGraphReader.h"
#include "mapping/mapped/PluginHolder.h"

namespace control
{

namespace keyboard_circuit
{
// Equal means neither sorts before the other; the events of the entries play no part.
bool sameCommands (const EventMapping& a, const EventMapping& b)
{
    return ! EventMapping::lessByCommands (a, b) && ! EventMapping::lessByCommands (b, a);
}

// Null when the graph has no such object. A dynamic_cast of null is null too, so build needs one
// check for a missing chip and for one of the wrong type.
mapping::Chip* chipNamed (const graph::GraphModel& graph, const juce::String& name)
{
    const auto object = graph.findObjectByName (name);
    return object != nullptr ? static_cast<mapping::Chip*> (object->getEngineObject()) : nullptr;
}

juce::String aliasOf (const ControlAddress& address, AliasTranslator* aliases)
{
    const auto alias = aliases != nullptr ? aliases->getAlias (address) : juce::String();
    return alias.isNotEmpty() ? alias : address.toString();
}

// The alias is tried first, so text that is both an alias and a readable address means the alias.
bool findAddress (const juce::String& text, AliasTranslator* aliases, ControlAddress& address)
{
    return (aliases != nullptr && aliases->findAddress (text, address)) || address.parse (text);
}
} // namespace keyboard_circuit

KeyboardMappingCircuit::KeyboardMappingCircuit (ControlCenter& controlCenter, EventMappingSet& owner) : centre (controlCenter), set (owner)
{
}

KeyboardMappingCircuit::~KeyboardMappingCircuit()
{
    clear();
}

// Counts only rows with the entry's commands and returns rows.size() when there is no match. With
// rows A, B, A, asking for A at index 1 or at -1 gives 2, and A at index 2 gives 3, the size.
size_t KeyboardMappingCircuit::find (const EventMapping& entry, int index) const
{
    if (index < 0)
    {
        for (auto i = rows.size(); i-- > 0;)
            if (keyboard_circuit::sameCommands (rows[i].entry, entry))
                return i;

        return rows.size();
    }

    // The && keeps index from dropping on rows with other commands.
    for (size_t i = 0; i < rows.size(); ++i)
        if (keyboard_circuit::sameCommands (rows[i].entry, entry) && index-- == 0)
            return i;

    return rows.size();
}

// The reverse of find: with rows A, B, A, row 2 gives 1.
int KeyboardMappingCircuit::indexAmongItsCommands (size_t row) const
{
    int n = 0;

    for (size_t i = 0; i < row; ++i)
        n += keyboard_circuit::sameCommands (rows[i].entry, rows[row].entry) ? 1 : 0;

    return n;
}

// May leave the row half filled when it fails, so callers pass a row that is not yet in rows.
bool KeyboardMappingCircuit::build (Row& row)
{
    const auto text = row.options.getGraphTemplate();

    if (text.isEmpty())
        return false;

    graph::SingleGraphPluginFactory factory (&mapped::PluginHolder::getInstance().getCurrentPlugin());
    graph::XmlGraphReader reader (factory);

    if (! reader.readText (text))
        return false;

    row.graph = reader.getModel();
    auto* engine = row.graph->getEngine();

    // Parameters for an object the template does not have are skipped.
    for (const auto& [objectName, ports] : row.options.getParameters())
        if (const auto object = row.graph->findObjectByName (objectName))
            for (const auto& [port, value] : ports)
                engine->setPortValue (object->getId(), port, value, false);

    row.source = dynamic_cast<KeyboardEventSource*> (keyboard_circuit::chipNamed (*row.graph, "event"));
    auto* action = dynamic_cast<CommandSource*> (keyboard_circuit::chipNamed (*row.graph, "action"));
    auto* sink = dynamic_cast<CommandSink*> (keyboard_circuit::chipNamed (*row.graph, "command"));

    if (row.source == nullptr || action == nullptr || sink == nullptr)
        return false;

    row.source->setPrototype (row.keys);
    action->setPrototype (*row.entry.getFirstCommand(), false);
    // The sink is given a plain pointer to the set, which must outlive the graph.
    sink->setCallback (&EventMappingSet::dispatchCommand, &set);
    return true;
}

bool KeyboardMappingCircuit::add (const EventMapping& entry, const mapping::PresetSettings& options, int index)
{
    const auto* keys = dynamic_cast<const KeyboardEvent*> (entry.getFirstEvent());

    if (keys == nullptr || entry.getFirstCommand() == nullptr)
        return false;

    Row row;
    row.keys = *keys;
    row.options = options;

    // The row keeps every command, since rows are looked up by commands, though build hands only
    // the first to the graph.
    for (auto it = entry.commandsBegin(); it != entry.commandsEnd(); ++it)
        row.entry.addCommand (*it);

    row.entry.addEvent (keys->clone());

    if (! build (row))
        return false;

    // The index counts rows with these commands. With rows A, B, A, adding A at 1 inserts before
    // the second A, while 2, 7 or -1 appends. find cannot miss here, as the index is below the
    // count.
    const auto at = index >= 0 && index < count (entry) ? rows.begin() + (long) find (entry, index) : rows.end();
    rows.insert (at, std::move (row));
    return true;
}

bool KeyboardMappingCircuit::remove (const EventMapping& entry, int index)
{
    const auto at = find (entry, index);

    if (at == rows.size())
        return false;

    rows.erase (rows.begin() + (long) at);
    return true;
}

int KeyboardMappingCircuit::count (const EventMapping& entry) const
{
    return (int) std::count_if (rows.begin(), rows.end(), [&entry] (const Row& row) { return keyboard_circuit::sameCommands (row.entry, entry); });
}

bool KeyboardMappingCircuit::get (EventMapping& entry, int index) const
{
    const auto at = find (entry, index);

    if (at == rows.size())
        return false;

    entry = rows[at].entry;
    return true;
}

bool KeyboardMappingCircuit::unmap (const Event& event)
{
    return std::erase_if (rows, [&event] (const Row& row) { return row.keys.isSameEvent (event); }) > 0;
}

bool KeyboardMappingCircuit::setOptions (const EventMapping& entry, int index, const mapping::PresetSettings& options)
{
    const auto at = find (entry, index);

    if (at == rows.size())
        return false;

    // A new graph for the new options; the old one stays when the new preset cannot be built.
    auto row = rows[at];
    // The copy shares the old graph by reference, and build gives it a new one instead of altering
    // the shared one. The name is carried over.
    row.options = options;

    if (! build (row))
        return false;

    rows[at] = std::move (row);
    return true;
}

bool KeyboardMappingCircuit::getOptions (const EventMapping& entry, int index, mapping::PresetSettings& options) const
{
    const auto at = find (entry, index);

    if (at == rows.size())
        return false;

    options = rows[at].options;
    return true;
}

bool KeyboardMappingCircuit::findMappingsOfEvent (const Event& event, std::vector<std::pair<EventMapping, int>>& found) const
{
    // Each index is the one find expects with that entry, and holds only until rows change.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].keys.isSameEvent (event))
            found.emplace_back (rows[i].entry, indexAmongItsCommands (i));

    return ! found.empty();
}

bool KeyboardMappingCircuit::setName (const EventMapping& entry, int index, const juce::String& name)
{
    const auto at = find (entry, index);

    if (at == rows.size())
        return false;

    rows[at].name = name;
    return true;
}

juce::String KeyboardMappingCircuit::getName (const EventMapping& entry, int index) const
{
    const auto at = find (entry, index);
    return at == rows.size() ? juce::String() : rows[at].name;
}

void KeyboardMappingCircuit::process (const KeyboardEvent& event)
{
    // A graph's command may change the mappings (a learn command): the matching graphs are held first.
    std::vector<core::Ref<graph::GraphModel>> held;
    // Plain pointers into the graphs, valid because held keeps a reference to each, even when a
    // command erases its row.
    std::vector<KeyboardEventSource*> sources;

    for (const auto& row : rows)
    {
        if (row.keys.isSameEvent (event))
        {
            held.push_back (row.graph);
            sources.push_back (row.source);
        }
    }

    // Runs on the copies alone, so a graph whose row was removed by an earlier one still gets the
    // event.
    for (auto* source : sources)
        source->setInput (event);
}

void KeyboardMappingCircuit::clear()
{
    rows.clear();
    pending.clear();
}

void KeyboardMappingCircuit::readXml (const juce::XmlElement& inputMappings, AliasTranslator* aliases)
{
    for (const auto* element : inputMappings.getChildWithTagNameIterator ("mapping"))
    {
        bool resolved = false;

        // Two different failures: with resolved true the element is dropped, with resolved false a
        // copy waits in pending.
        if (! readEntry (*element, aliases, resolved) && ! resolved)
            pending.push_back (std::make_unique<juce::XmlElement> (*element));
    }
}

bool KeyboardMappingCircuit::readEntry (const juce::XmlElement& element, AliasTranslator* aliases, bool& resolved)
{
    KeyboardEvent keys;
    const auto* keyboard = element.getChildByName ("keyboard");

    // An entry without a readable key is dropped, not kept pending.
    resolved = true;

    if (keyboard == nullptr || ! keys.readXml (*keyboard))
        return false;

    ControlAddress address;
    // Only an unknown control leaves resolved false. A known control that cannot be described, or
    // that comes with an unknown preset, drops the entry.
    resolved = keyboard_circuit::findAddress (element.getStringAttribute ("control"), aliases, address);

    ControlDescription description;
    const auto* presetElement = element.getChildByName ("preset");
    auto* preset = presetElement != nullptr ? KeyboardPresetRegistry::getInstance()->findByName (presetElement->getStringAttribute ("name"))
                                            : nullptr;

    if (! resolved || ! centre.describeControl (address, description) || preset == nullptr)
        return false;

    mapping::PresetSettings options;
    options.setPreset (preset);
    options.readParametersXml (*presetElement);
    // A hand-edited file may give any object any text: only what the preset's editors allow is kept.
    options.setParameters (preset->limitParameters (options.getParameters()));

    EventMapping entry;
    entry.addCommand (ControlCommand (address, ControlAction(), 1));
    entry.addEvent (keys.clone());

    if (! add (entry, options, -1))
        return false;

    // add appended the row, so -1, the last row with these commands, is the new one.
    setName (entry, -1, element.getStringAttribute ("name"));
    return true;
}

void KeyboardMappingCircuit::writeXml (juce::XmlElement& inputMappings, AliasTranslator* aliases) const
{
    for (const auto& row : rows)
    {
        auto* element = inputMappings.createNewChildElement ("mapping");

        if (row.name.isNotEmpty())
            element->setAttribute ("name", row.name);

        element->setAttribute ("control", keyboard_circuit::aliasOf (row.entry.getFirstCommand()->getAddress(), aliases));
        element->addChildElement (row.keys.createXml().release());
        auto* preset = element->createNewChildElement ("preset");
        preset->setAttribute ("name", row.options.getPresetName());
        preset->addChildElement (row.options.createParametersXml().release());
    }

    // Copied, because the element takes ownership of its children and pending must still hold them
    // for the next write.
    for (const auto& waiting : pending)
        inputMappings.addChildElement (new juce::XmlElement (*waiting));
}

void KeyboardMappingCircuit::resolvePending (AliasTranslator* aliases)
{
    // Moved out first, since the loop pushes unresolved elements back into pending, in their old
    // order. Those that resolve now go behind the existing rows.
    auto waiting = std::move (pending);
    pending.clear();

    for (auto& element : waiting)
    {
        bool resolved = false;

        if (! readEntry (*element, aliases, resolved) && ! resolved)
            pending.push_back (std::move (element));
    }
}

// Looks at the first command only, the one the graph is built for. Presses come in row order.
juce::Array<juce::KeyPress> KeyboardMappingCircuit::getKeyPressesFor (const ControlAddress& address) const
{
    juce::Array<juce::KeyPress> keys;

    for (const auto& row : rows)
        if (row.entry.getFirstCommand()->getAddress() == address)
            keys.add (row.keys.getKeyPress());

    return keys;
}

} // namespace control
