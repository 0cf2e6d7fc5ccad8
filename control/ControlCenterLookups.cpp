// The control centre's lookups for editors and menus: names, families, devices, grouped commands and
// menu items of JUCE commands. Message thread.
#include "control/ControlCenter.h"

#include "control/ControlCenterImpl.h"
#include "control/DeviceChoiceList.h"

#include <set>

namespace control
{

namespace control_center_lookups
{
    std::vector<int> toVector (const std::set<int>& devices)
    {
        return { devices.begin(), devices.end() };
    }

    /** Several devices also offer "the current" and "every" instance. */
    void addWildcards (std::set<int>& devices)
    {
        // The size is tested before anything is inserted: an empty set stays empty, which
        // getDevicesOfFamily relies on to try the next name, and a single device gets no
        // wildcards.
        if (devices.size() > 1)
        {
            devices.insert (DeviceIndex::current().get());
            devices.insert (DeviceIndex::all().get());
        }
    }

    // The special indices are tested before the number is printed: for family "Deck", device 0
    // gives "Default Deck" and a plain device 3 gives "Deck 3".
    juce::String instanceName (int device, const juce::String& family)
    {
        if (device == 0)                              return "Default " + family;
        if (device == DeviceIndex::current().get())   return "Current " + family;
        if (device == DeviceIndex::all().get())       return "All " + family;
        return family + " " + juce::String (device);
    }
} // namespace control_center_lookups

juce::String ControlCenter::getControlName (const ControlAddress& address)
{
    ControlDescription description;

    if (! describeControl (address, description))
        return {};

    return description.displayName.isNotEmpty() ? description.displayName : description.identifier;
}

bool ControlCenter::isControlAlert (const ControlAddress& address)
{
    ControlDescription description;
    // The lookup's result is tested first because a fresh description has alert set; without the
    // test an unknown address could count as an alert.
    return describeControl (address, description) && description.alert;
}

juce::String ControlCenter::getControlFamilyName (const ControlAddress& address)
{
    const auto* entry = impl->catalogue.findByAddress (address);
    return entry != nullptr ? entry->description.familyName : juce::String ("[nil]");
}

juce::String ControlCenter::getControlPresetText (const ControlAddress& address)
{
    // Works on a copy of the address: in Control space an unset or wildcard device is replaced by
    // 1, so a command for every device finds the preset text of device 1's entry. Addresses in
    // other spaces are looked up unchanged.
    auto key = address;
    const auto device = address.getDevice();

    if (address.getSpace() == ControlAddress::controlSpace && (device.isUnset() || device.isWildcard()))
        key.setDevice (DeviceIndex (1));

    const auto* entry = impl->catalogue.findByAddress (key);
    return entry != nullptr ? entry->description.presetText : juce::String();
}

juce::StringArray ControlCenter::getFamilyNames()
{
    // The set drops repeated names and fixes the sorted order in which getDevicesOfFamily tries
    // them.
    std::set<juce::String> names;

    for (int i = 0; i < impl->catalogue.getNumEntries(); ++i)
        if (const auto& name = impl->catalogue.getEntry (i).description.familyName; name.isNotEmpty())
            names.insert (name);

    juce::StringArray result;

    for (auto& name : names)
        result.add (name);

    return result;
}

namespace control_center_lookups
{
    /** The devices of the Control-space entries of one family name, optionally only of one family number. */
    std::set<int> devicesOfName (OldControlRegistry& catalogue, const juce::String& name, int familyNumber)
    {
        std::set<int> devices;
        OldControlRegistry::Entry entry;

        // Asks for the name's entries 0, 1, 2 and so on until the catalogue reports none left. A
        // negative familyNumber lifts the number filter.
        for (int n = 0; catalogue.getEntryOfFamily (name, entry, n); ++n)
        {
            const auto& address = entry.description.address;

            if (address.getSpace() == ControlAddress::controlSpace && (familyNumber < 0 || address.getFamily().get() == familyNumber))
                devices.insert (address.getDevice().get());
        }

        addWildcards (devices);
        return devices;
    }
} // namespace control_center_lookups

std::vector<int> ControlCenter::getDevicesOfFamily (int family)
{
    // The number is resolved through the names: the first name in sorted order with a
    // Control-space entry of this number decides the result, and later names sharing the number
    // are not merged in.
    for (auto& name : getFamilyNames())
    {
        const auto devices = control_center_lookups::devicesOfName (impl->catalogue, name, family);

        if (! devices.empty())
            return control_center_lookups::toVector (devices);
    }

    return {};
}

std::vector<int> ControlCenter::getDevicesOfFamilyName (const juce::String& familyName)
{
    return control_center_lookups::toVector (control_center_lookups::devicesOfName (impl->catalogue, familyName, -1));
}

std::vector<ControlAddress> ControlCenter::getAddressesOfFamily (const juce::String& familyName, int device)
{
    std::vector<OldControlRegistry::Entry> entries;
    impl->catalogue.getEntriesOfFamily (familyName, entries);

    std::vector<ControlAddress> addresses;
    std::set<int> controlsTaken;
    const DeviceIndex wanted ((std::uint32_t) juce::jlimit (0, 255, device));

    for (auto& entry : entries)
    {
        const auto& address = entry.description.address;

        // Device 0 asks for the whole family: every entry in any space, repeats included.
        if (device == 0)
        {
            addresses.push_back (address);
            continue;
        }

        // This filter runs before the control is marked as taken, so another device's entry cannot
        // use it up. With a wildcard the first entry of each control is kept, under its own
        // device.
        if (address.getSpace() != ControlAddress::controlSpace || (! wanted.isWildcard() && address.getDevice() != wanted))
            continue;

        if (controlsTaken.insert (address.getControl().get()).second)
            addresses.push_back (address);
    }

    return addresses;
}

std::vector<ControlAddress> ControlCenter::searchControls (int device, const juce::String& presetText)
{
    std::vector<OldControlRegistry::Entry> entries;
    impl->catalogue.getEntriesWithPresetText (presetText, entries);

    std::vector<ControlAddress> addresses;
    std::set<int> controlsTaken;
    const DeviceIndex wanted ((std::uint32_t) juce::jlimit (0, 255, device));

    for (auto& entry : entries)
    {
        auto address = entry.description.address;

        if (controlsTaken.count (address.getControl().get()) != 0)
            continue;

        // Must come before the marking: with device 2 wanted and control 7 listed for devices 1
        // and 2, the first entry is passed over and the second still taken. Marking first would
        // lose control 7.
        if (wanted.isConcrete() && address.getDevice() != wanted)
            continue;

        controlsTaken.insert (address.getControl().get());
        // Changes the address only when the wanted index is not concrete; the result then carries
        // that index instead of the found entry's device.
        address.setDevice (wanted);
        addresses.push_back (address);
    }

    return addresses;
}

void ControlCenter::getDeviceChoices (const ControlAddress& command, DeviceChoiceList& choices)
{
    ControlDescription description;

    if (! describeControl (command, description) || command.getSpace() != ControlAddress::controlSpace)
        return;

    const auto devices = getDevicesOfFamily (command.getFamily().get());
    // A position in the list, not a device number. It stays 0 when the command's device is not
    // among the choices, so the first one is selected.
    int selected = 0;

    for (size_t i = 0; i < devices.size(); ++i)
    {
        choices.addChoice (devices[i], description.familyName + " " + juce::String ((int) i));

        if (devices[i] == command.getDevice().get())
            selected = (int) i;
    }

    if (! devices.empty())
        choices.setSelectedIndex (selected);
}

void ControlCenter::rebuildInstanceNames()
{
    for (int i = 0; i < impl->catalogue.getNumEntries(); ++i)
    {
        const auto& description = impl->catalogue.getEntry (i).description;
        const auto& address = description.address;

        if (address.getSpace() == ControlAddress::applicationSpace)
            continue;

        const auto family = (int) address.getFamily().get();
        const auto device = (int) address.getDevice().get();
        auto& names = impl->instanceNames[family];

        // Empty only when the family is met for the first time, as a name is always added below;
        // so the two wildcard names are written once, from that first entry's family name.
        if (names.empty())
        {
            names[DeviceIndex::current().get()] = control_center_lookups::instanceName (DeviceIndex::current().get(), description.familyName);
            names[DeviceIndex::all().get()] = control_center_lookups::instanceName (DeviceIndex::all().get(), description.familyName);
        }

        names[device] = control_center_lookups::instanceName (device, description.familyName);
    }
}

juce::String ControlCenter::getInstanceName (int family, int device)
{
    const auto names = impl->instanceNames.find (family);

    if (names == impl->instanceNames.end())
        return {};

    const auto name = names->second.find (device);
    return name != names->second.end() ? name->second : juce::String();
}

std::vector<ControlAddress> ControlCenter::getApplicationCommandsInCategory (const juce::String& category)
{
    std::vector<ControlAddress> addresses;

    for (auto id : impl->commandManager.getCommandsInCategory (category))
        addresses.emplace_back (ApplicationIndex ((std::uint32_t) id));

    return addresses;
}

void ControlCenter::addCommandItem (juce::PopupMenu& menu, juce::CommandID commandID, const juce::String& name)
{
    auto& manager = impl->commandManager;
    auto* keys = manager.getKeyMappings();

    // Quit returns early: it gets Alt+F4 and keeps the given name, and the controller mappings
    // below do not touch its keys.
    if (commandID == juce::StandardApplicationCommandIDs::quit)
    {
        keys->addKeyPress (commandID, juce::KeyPress (juce::KeyPress::F4Key, juce::ModifierKeys::altModifier, 0));
        menu.addCommandItem (&manager, commandID, name);
        return;
    }

    // With at least one mapping at number 0, the command's keys are replaced by those of all these
    // mappings, in index order; with none, the existing keys stay.
    if (getControllerMappingCount (0) > 0)
    {
        // Removing index 0 moves the next key down to it, so the loop ends when no key is left.
        while (! keys->getKeyPressesAssignedToCommand (commandID).isEmpty())
            keys->removeKeyPress (commandID, 0);

        const ControlAddress address (ApplicationIndex ((std::uint32_t) commandID));

        for (int i = 0; i < getControllerMappingCount (0); ++i)
            for (auto& key : getControllerMapping (0, i)->getKeyPressesFor (address))
                keys->addKeyPress (commandID, key);
    }

    auto text = name;
    juce::ApplicationCommandInfo info (commandID);

    // Only a text ending in "..." replaces the given name: "Open..." loses its dots, "Open" is
    // translated and the dots are put back, so translations are keyed without them. Without a
    // target the given name stays.
    if (auto* target = manager.getTargetForCommand (commandID, info))
    {
        juce::ignoreUnused (target);
        const auto description = info.description.isNotEmpty() ? info.description : info.shortName;

        if (description.endsWith ("..."))
            text = TRANS (description.dropLastCharacters (3)) + "...";
    }

    menu.addCommandItem (&manager, commandID, text);
}

} // namespace control
