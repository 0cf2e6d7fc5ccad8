/*
 * Exercises the queries a ControlCenter answers about registered controllables: names, devices,
 * addresses, preset-text searches and menu items. A test builds small Controlled subclasses on the
 * stack, registers them with the centre and compares the answers with hand-built addresses.
 * Registration comes before the queries, and its order shows in some results. Device numbers 0,
 * 0xFE and 0xFF also occur as query arguments that stand for more than one plain device.
 */
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/DeviceChoiceList.h"
#include "control/MethodControls.h"

#include <gtest/gtest.h>

namespace control_lookups_test
{

using namespace control;

/** Registers bare output triggers at the given control numbers, with an optional preset text. */
class Instance : public Controlled
{
public:
    Instance (int family, int device, const juce::String& familyName, std::initializer_list<int> controls,
              const juce::String& displayName = "Name")
    {
        setFamily (FamilyIndex ((std::uint32_t) family), DeviceIndex ((std::uint32_t) device), familyName);

        for (auto c : controls)
            addOutputTrigger (ControlIndex ((std::uint32_t) c), "Id" + juce::String (c), displayName);
    }
};

class ControlLookupsTest : public ::testing::Test
{
protected:
    void add (Instance& instance) { centre.addControllable (instance); }

    static ControlAddress ctl (int family, int device, int control)
    {
        return ControlAddress (FamilyIndex ((std::uint32_t) family), DeviceIndex ((std::uint32_t) device), ControlIndex ((std::uint32_t) control));
    }

    // Controllables are locals of the test bodies, so they are destroyed before this member: the
    // centre outlives what was registered with it.
    ControlCenter centre;
};

TEST_F (ControlLookupsTest, NamesAndFamilies)
{
    // The empty display name of session forces the fallback to the identifier, and control 4
    // exists on pad1 alone.
    Instance pad1 (5, 1, "Pad", { 3, 4 }), pad2 (5, 2, "Pad", { 3 }), session (1, 1, "Session", { 1 }, "");
    add (pad1);
    add (pad2);
    add (session);

    EXPECT_EQ (centre.getControlName (ctl (5, 1, 3)), "Name");
    EXPECT_EQ (centre.getControlName (ctl (1, 1, 1)), "Id1");   // no display name: the identifier
    EXPECT_EQ (centre.getControlName (ctl (9, 1, 1)), "");
    EXPECT_TRUE (centre.isControlAlert (ctl (5, 1, 3)));
    EXPECT_FALSE (centre.isControlAlert (ctl (9, 1, 1)));
    EXPECT_EQ (centre.getControlFamilyName (ctl (5, 2, 3)), "Pad");
    EXPECT_EQ (centre.getControlFamilyName (ctl (5, 2, 4)), "[nil]");   // catalogued only with device 1
    // Pad is registered by two devices yet listed once.
    EXPECT_EQ (centre.getFamilyNames(), juce::StringArray ({ "Pad", "Session" }));
}

TEST_F (ControlLookupsTest, DevicesOfAFamily)
{
    Instance pad1 (5, 1, "Pad", { 3, 4 }), pad2 (5, 2, "Pad", { 3 }), session (1, 1, "Session", { 1 });
    add (pad1);
    add (pad2);
    add (session);

    // Device 1 has two controls but appears once. 0xFE and 0xFF follow the real devices here,
    // while the family with a single device below gets no such extra entries.
    EXPECT_EQ (centre.getDevicesOfFamily (5), (std::vector<int> { 1, 2, 0xFE, 0xFF }));
    EXPECT_EQ (centre.getDevicesOfFamily (1), (std::vector<int> { 1 }));
    EXPECT_TRUE (centre.getDevicesOfFamily (8).empty());
    EXPECT_EQ (centre.getDevicesOfFamilyName ("Pad"), (std::vector<int> { 1, 2, 0xFE, 0xFF }));
    EXPECT_TRUE (centre.getDevicesOfFamilyName ("Nothing").empty());

    DeviceChoiceList choices;
    centre.getDeviceChoices (ctl (5, 2, 3), choices);
    ASSERT_EQ (choices.getNumChoices(), 4);
    EXPECT_EQ (choices.getChoice (3).id, 0xFF);
    // The number in a label is the position in the list, not the device number: 0xFF sits at index
    // 3 and reads "Pad 3", while device 2 sits at index 1 and reads "Pad 1".
    EXPECT_EQ (choices.getChoice (3).label, "Pad 3");
    EXPECT_EQ (choices.getSelectedId(), 2);
    EXPECT_EQ (choices.getSelectedLabel(), "Pad 1");

    // An address that is not registered adds no choice and selects nothing, which leaves the id at
    // -1.
    DeviceChoiceList untouched;
    centre.getDeviceChoices (ctl (9, 1, 1), untouched);
    EXPECT_EQ (untouched.getNumChoices(), 0);
    EXPECT_EQ (untouched.getSelectedId(), -1);
}

TEST_F (ControlLookupsTest, AddressesOfAFamily)
{
    Instance first (5, 1, "Pad", { 3 }), second (5, 2, "Pad", { 3 }), third (5, 1, "Pad", { 4 });
    add (first);
    add (second);
    add (third);

    // 0xFF yields the addresses of device 1, with that real device number in them, although device
    // 2 was registered in between. A plain number filters by device, and 0 returns the addresses
    // of both devices.
    EXPECT_EQ (centre.getAddressesOfFamily ("Pad", 0xFF), (std::vector<ControlAddress> { ctl (5, 1, 3), ctl (5, 1, 4) }));
    EXPECT_EQ (centre.getAddressesOfFamily ("Pad", 2), (std::vector<ControlAddress> { ctl (5, 2, 3) }));
    EXPECT_EQ (centre.getAddressesOfFamily ("Pad", 0).size(), 3u);
}

TEST_F (ControlLookupsTest, AddressesOfABigFamilyKeepTheirOrder)
{
    // Large enough that an unstable sort of equal family names reorders them.
    std::initializer_list<int> controls { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 };
    // The Clip instance is registered between the two Pad instances, so the Pad addresses have to
    // be gathered from both sides of it.
    Instance first (5, 1, "Pad", controls), other (6, 1, "Clip", controls), second (5, 2, "Pad", controls);
    add (first);
    add (other);
    add (second);

    // Registration order is expected: the 20 controls of device 1, then the 20 of device 2.
    std::vector<ControlAddress> expected;

    for (auto device : { 1, 2 })
        for (auto c : controls)
            expected.push_back (ctl (5, device, c));

    EXPECT_EQ (centre.getAddressesOfFamily ("Pad", 0), expected);
    EXPECT_EQ (centre.getAddressesOfFamily ("Pad", 0xFF).front(), ctl (5, 1, 1));
}

TEST_F (ControlLookupsTest, InstanceNames)
{
    Instance byDefault (6, 0, "Deck", { 1 }), numbered (6, 3, "Deck", { 1 });
    add (byDefault);
    add (numbered);
    centre.setFirstCommandTarget (&byDefault);

    // Device 0 reads as "Default" and an ordinary number is appended to the family name. 0xFE and
    // 0xFF get a name although no instance has those numbers, but an unknown family gives an empty
    // text.
    EXPECT_EQ (centre.getInstanceName (6, 0), "Default Deck");
    EXPECT_EQ (centre.getInstanceName (6, 3), "Deck 3");
    EXPECT_EQ (centre.getInstanceName (6, 0xFE), "Current Deck");
    EXPECT_EQ (centre.getInstanceName (6, 0xFF), "All Deck");
    EXPECT_EQ (centre.getInstanceName (7, 1), "");
}

/** A controllable whose commands share a preset text. */
class Grouped : public Controlled
{
public:
    Grouped (int device, std::initializer_list<int> controls)
    {
        setFamily (FamilyIndex (5), DeviceIndex ((std::uint32_t) device), "Pad");

        for (auto c : controls)
            addOutputTrigger (ControlIndex ((std::uint32_t) c), "Id", "Name");
    }

    bool getControlDescription (int index, ControlDescription& description) override
    {
        // The base class fills the description first and fails for an index out of range; the
        // preset text is added after that, so a failed lookup does not report one.
        if (! Controlled::getControlDescription (index, description))
            return false;

        description.presetText = "grid";
        return true;
    }
};

TEST_F (ControlLookupsTest, SearchByPresetText)
{
    // Both devices carry the same control numbers, so four commands match "grid".
    Grouped one (1, { 3, 4 }), two (2, { 3, 4 });
    centre.addControllable (one);
    centre.addControllable (two);

    // With 0xFF the four matches collapse to one address per control number, and those addresses
    // carry 0xFF itself. With a real device number they carry that number.
    EXPECT_EQ (centre.searchControls (0xFF, "grid"), (std::vector<ControlAddress> { ctl (5, 0xFF, 3), ctl (5, 0xFF, 4) }));
    EXPECT_EQ (centre.searchControls (2, "grid"), (std::vector<ControlAddress> { ctl (5, 2, 3), ctl (5, 2, 4) }));
    EXPECT_TRUE (centre.searchControls (1, "other").empty());
    EXPECT_EQ (centre.getControlPresetText (ctl (5, 0xFE, 3)), "grid");   // "@" reads the first instance
    EXPECT_EQ (centre.getControlPresetText (ctl (5, 3, 3)), "");
}

/** Performs its one command; its description ends with dots. */
class MenuCommands : public Controlled
{
public:
    MenuCommands()
    {
        juce::ApplicationCommandInfo open (0x4001);
        // This description ends with dots and the one of Close does not, which decides the menu
        // text below.
        open.setInfo ("Open", "Open File...", "File", 0);
        addApplicationCommand (open);
        juce::ApplicationCommandInfo close (0x4002);
        close.setInfo ("Close", "Close File", "File", 0);
        addApplicationCommand (close);
    }

    bool perform (const InvocationInfo&) override { return true; }
};

TEST_F (ControlLookupsTest, MenuItemsOfApplicationCommands)
{
    MenuCommands commands;
    centre.addControllable (commands);
    centre.setFirstCommandTarget (&commands);

    // Both commands were given the JUCE category "File", yet they are found under "Application".
    EXPECT_EQ (centre.getApplicationCommandsInCategory ("Application"),
               (std::vector<ControlAddress> { ControlAddress (ApplicationIndex (0x4001)), ControlAddress (ApplicationIndex (0x4002)) }));

    auto* keys = centre.getApplicationCommandManager().getKeyMappings();
    keys->addKeyPress (0x4002, juce::KeyPress ('w', juce::ModifierKeys::commandModifier, 0));

    juce::PopupMenu menu;
    // Both items are given a name. The first shows its description "Open File..." instead, because
    // of the dots; the second keeps "Given close".
    centre.addCommandItem (menu, 0x4001, "Given name");
    centre.addCommandItem (menu, 0x4002, "Given close");

    // The iterator starts before the first item, so next() has to succeed before getItem() is
    // read.
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Open File...");
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Given close");

    // No keyboard mapping registered: the key mappings stay as they were.
    EXPECT_EQ (keys->getKeyPressesAssignedToCommand (0x4002).size(), 1);
}

} // namespace control_lookups_test
