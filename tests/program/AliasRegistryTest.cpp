#include "program/marlowfen/AliasRegistry.h"

#include "control/ControlCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace alias_registry_test
{

using namespace control;

/** A controllable that only describes the commands it is given. */
class DescribedCommands : public Controllable
{
public:
    explicit DescribedCommands (std::vector<ControlDescription> commands) : descriptions (std::move (commands)) {}

    int getNumControls() override { return (int) descriptions.size(); }

    bool getControlDescription (int index, ControlDescription& description) override
    {
        if (index < 0 || index >= getNumControls())
            return false;

        description = descriptions[(size_t) index];
        return true;
    }

    bool dispatchCommand (const ControlCommand&, const Modifiers&) override { return false; }
    bool handleCommand (const ControlCommand&, const Modifiers&) override { return false; }
    Controllable* getNextControllable() override { return nullptr; }
    bool describeControl (const ControlAddress&, ControlDescription&) override { return false; }
    bool getControlValue (const ControlAddress&, ControlValue&) override { return false; }

private:
    std::vector<ControlDescription> descriptions;
};

ControlDescription describe (const ControlAddress& address, const juce::String& identifier, const juce::String& family = {})
{
    ControlDescription description;
    description.address = address;
    description.identifier = identifier;
    description.familyName = family;
    return description;
}

ControlAddress ctl (int family, int device, int control)
{
    return { FamilyIndex ((std::uint32_t) family), DeviceIndex ((std::uint32_t) device), ControlIndex ((std::uint32_t) control) };
}

} // namespace alias_registry_test

using namespace alias_registry_test;

TEST (AliasRegistry, NamesEveryDescribedCommand)
{
    ControlCenter centre;
    DescribedCommands commands ({
        describe (ControlAddress (ApplicationIndex (0x20004)), "About"),
        describe (ctl (3, 1, 7), "Record", "Recorder"),
        describe (ctl (3, 0x2a, 7), "Record", "Recorder"),
        describe (ctl (5, 1, 2), "Play", "FocusedPad"),
        describe (ControlAddress (ModifierIndex (2)), "Shift"),
        describe (ControlAddress (RegisterIndex (4)), "Memory"),
    });
    centre.addControllable (commands);

    marlowfen_program::AliasRegistry registry;
    registry.addControllable (commands);

    const struct
    {
        const char* alias;
        ControlAddress address;
    } expected[] = {
        { "app(About)", ControlAddress (ApplicationIndex (0x20004)) },
        { "fam(Recorder)[0x1].Record", ctl (3, 1, 7) },
        { "fam(Recorder)[*].Record", ctl (3, (int) DeviceIndex::all(), 7) },
        { "fam(Recorder)[0x2a].Record", ctl (3, 0x2a, 7) },
        { "fam(FocusedPad)[0x1].Play", ctl (5, 1, 2) },
        { "fam(FocusedPad)[*].Play", ctl (5, (int) DeviceIndex::all(), 2) },
        { "fam(FocusedPad)[@].Play", ctl (5, (int) DeviceIndex::current(), 2) },
        { "mod(Shift)", ControlAddress (ModifierIndex (2)) },
        { "reg(Memory)", ControlAddress (RegisterIndex (4)) },
    };

    for (const auto& entry : expected)
    {
        ControlAddress found;
        EXPECT_TRUE (registry.findAddress (entry.alias, found)) << entry.alias;
        EXPECT_EQ (found, entry.address) << entry.alias;
        EXPECT_EQ (registry.getAlias (entry.address), entry.alias);
    }

    ControlAddress current;
    EXPECT_FALSE (registry.findAddress ("fam(Recorder)[@].Record", current))
        << "only the focused pad's family answers to the current instance";
}

TEST (AliasRegistry, IncompleteAddressesAndUnknownFamiliesAreNil)
{
    DescribedCommands commands ({
        describe (ControlAddress (FamilyIndex (3), DeviceIndex (1), ControlIndex (0)), "First"),
        describe (ControlAddress (FamilyIndex (4), DeviceIndex (2), ControlIndex (0)), "Second"),
        describe (ctl (3, 1, 7), "Unknown"),
    });

    marlowfen_program::AliasRegistry registry;
    registry.addControllable (commands);

    ControlAddress found;
    ASSERT_TRUE (registry.findAddress ("[nil]", found));
    EXPECT_EQ (found, ControlAddress (FamilyIndex (4), DeviceIndex (2), ControlIndex (0))) << "the later one overwrites";

    EXPECT_TRUE (registry.findAddress ("fam([nil])[0x1].Unknown", found)) << "no control centre knows the family";
}

TEST (AliasRegistry, AliasesAndSynonyms)
{
    marlowfen_program::AliasRegistry registry;
    const auto address = ctl (2, 1, 9);
    registry.addAlias ("first", address);
    registry.addAlias ("second", address);

    EXPECT_EQ (registry.getAlias (address), "second");

    for (const auto* alias : { "first", "second" })
    {
        ControlAddress found;
        EXPECT_TRUE (registry.findAddress (alias, found));
        EXPECT_EQ (found, address);
    }

    registry.addSynonym ("third", "first");
    ControlAddress found;
    EXPECT_TRUE (registry.findAddress ("third", found));
    EXPECT_EQ (found, address);

    registry.addSynonym ("orphan", "unknown");

    for (const auto* alias : { "orphan", "unknown" })
    {
        ControlAddress named = address;
        EXPECT_TRUE (registry.findAddress (alias, named));
        EXPECT_EQ (named, ControlAddress()) << alias;
    }

    ControlAddress untouched = address;
    EXPECT_FALSE (registry.findAddress ("missing", untouched));
    EXPECT_EQ (untouched, address);

    registry.clear();
    EXPECT_FALSE (registry.findAddress ("first", found));
    EXPECT_EQ (registry.getAlias (address), "");
}

TEST (AliasRegistry, RandomPicksReachEveryAddress)
{
    marlowfen_program::AliasRegistry registry;
    ControlAddress untouched = ctl (1, 1, 1);
    registry.pickRandomAddress (untouched);
    EXPECT_EQ (untouched, ctl (1, 1, 1)) << "no alias: the address stays";

    registry.addAlias ("a", ctl (1, 1, 2));
    registry.addAlias ("b", ctl (1, 1, 3));

    std::set<int> picked;

    for (int i = 0; i < 200; ++i)
    {
        ControlAddress address;
        registry.pickRandomAddress (address);
        picked.insert ((int) address.getControl());
    }

    EXPECT_EQ (picked, (std::set<int> { 2, 3 }));
}

TEST (AliasRegistry, RandomPicksFromAnotherThreadWhileAliasesAreAdded)
{
    marlowfen_program::AliasRegistry registry;
    constexpr int aliases = 500;
    std::atomic<bool> done { false };
    std::atomic<int> picks { 0 }, strayPicks { 0 };

    // Every pick is the untouched address or one that has an alias: never a torn or stale entry.
    std::thread tester ([&]
    {
        while (! done)
        {
            ControlAddress address;
            registry.pickRandomAddress (address);
            const auto control = (int) address.getControl();
            if (! (address == ControlAddress() || (address == ctl (1, 1, control) && control >= 1 && control < aliases)))
                ++strayPicks;
            ++picks;
        }
    });

    for (int i = 1; i < aliases; ++i)
        registry.addAlias ("alias" + juce::String (i), ctl (1, 1, i));

    // The tester picks at least once more with every alias in place.
    const auto picksAfterAdding = picks.load() + 1;
    while (picks.load() <= picksAfterAdding)
        std::this_thread::yield();
    done = true;
    tester.join();

    EXPECT_EQ (strayPicks.load(), 0);
    for (int i = 1; i < aliases; ++i)
        EXPECT_EQ (registry.getAlias (ctl (1, 1, i)), "alias" + juce::String (i));
}
