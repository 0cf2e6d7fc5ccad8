/*
 * Provides the surroundings in which keyboard mapping tests run: a device with four controls, a
 * translator between alias texts and their addresses, and a control centre joined to both and to
 * the built-in presets. A mapped key ends in one of the deck's setters, which leaves its result in
 * a public field for the test to read. KeyboardWorld fills and deletes process-wide singletons, so
 * two worlds must not exist at once.
 */
#pragma once

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "mapping/mapped/PluginHolder.h"
#include "tests/mapping/HeldKeys.h"

#include <map>
#include <optional>

namespace mapping_test
{

/** A device with a control of each kind the keyboard presets drive, counting what reaches it.
    Plain fields: the keyboard's graphs run on the message thread. */
class KeyboardDeck : public control::Controlled
{
public:
    KeyboardDeck()
    {
        using namespace control;
        // The name and device index must agree with the "fam(Deck)[0x1]" texts in DeckAliases.
        setFamily (FamilyIndex (9), DeviceIndex (1), "Deck");
        fire = addControl (core::Owned<Control> (new TriggerMethodInputControl<KeyboardDeck> (this, &KeyboardDeck::doFire)),
                           ControlIndex (1), "Fire", "Fire", ioIn);
        play = addControl (core::Owned<Control> (new LogicMethodValueControl<KeyboardDeck> (this, &KeyboardDeck::setPlay, &KeyboardDeck::getPlay)),
                           ControlIndex (2), "Play", "Play", ioInOut);
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<KeyboardDeck> (this, &KeyboardDeck::setCount, &KeyboardDeck::getCount)),
                            ControlIndex (3), "Count", "Count", ioInOut);
        level = addControl (core::Owned<Control> (new NormalMethodValueControl<KeyboardDeck> (this, &KeyboardDeck::setLevel, &KeyboardDeck::getLevel)),
                            ControlIndex (4), "Level", "Level", ioInOut);
    }

    void doFire() { ++fired; }
    // Counts calls, so setting the value it already has is counted too.
    void setPlay (bool on) { playing = on; ++playChanges; }
    bool getPlay() { return playing; }
    void setCount (int n) { countValue = n; }
    int getCount() { return countValue; }
    void setLevel (double v) { levelValue = v; }
    double getLevel() { return levelValue; }

    control::ControlAddress fire, play, count, level;
    int fired = 0, playChanges = 0, countValue = 0;
    bool playing = false;
    double levelValue = 0;
};

/** Alias texts of the deck's controls, as the program's alias registry gives them. */
class DeckAliases : public control::AliasTranslator
{
public:
    // Copies the addresses out of the deck, which must therefore be fully constructed.
    explicit DeckAliases (const KeyboardDeck& deck)
    {
        for (const auto& [alias, address] : { std::pair { "fam(Deck)[0x1].Fire", deck.fire }, { "fam(Deck)[0x1].Play", deck.play },
                                              { "fam(Deck)[0x1].Count", deck.count }, { "fam(Deck)[0x1].Level", deck.level } })
            addAlias (alias, address);
    }

    bool findAddress (const juce::String& alias, control::ControlAddress& address) override
    {
        // An unknown alias returns false and leaves the caller's address as it was.
        const auto found = addresses.find (alias);

        if (found == addresses.end())
            return false;

        address = found->second;
        return true;
    }

    juce::String getAlias (const control::ControlAddress& address) override
    {
        // When several aliases share an address, the first in map order wins: with
        // "fam(Later)[0x1].Go" added for Fire, the answer is still "fam(Deck)[0x1].Fire".
        for (const auto& [alias, known] : addresses)
            if (known == address)
                return alias;

        return {};
    }

    void addControllable (control::Controllable&) override {}
    void addAlias (const juce::String& alias, const control::ControlAddress& address) override { addresses[alias] = address; }
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override { addresses.clear(); }
    void pickRandomAddress (control::ControlAddress&) override {}

    std::map<juce::String, control::ControlAddress> addresses;
};

/** A control centre with the deck, its aliases, the keyboard presets and held keys that the graphs
    of the mapped plugin read. */
struct KeyboardWorld
{
    KeyboardWorld()
    {
        centre.addControllable (deck);
        centre.setFirstCommandTarget (&deck);
        centre.setAliasTranslator (&aliases);
        auto* registry = control::KeyboardPresetRegistry::getInstance();
        // Clearing first keeps presets already in the registry from staying beside the new ones.
        // Each preset can draw its own id from the counter.
        registry->clear();
        registry->registerBuiltInPresets ([this] { return ++ids; });
    }

    ~KeyboardWorld()
    {
        // Runs before the members are destroyed, so the singletons go while the centre and deck
        // still exist, and the next world starts with new ones.
        control::KeyboardPresetRegistry::deleteInstance();
        mapped::PluginHolder::deleteInstance();
    }

    control::KeyboardMappingPreset* preset (const char* name) const
    {
        return control::KeyboardPresetRegistry::getInstance()->findByName (name);
    }

    lube::Id ids;
    // The order of these members matters: aliases reads the deck and substitute refers to keys, so
    // each comes after what it uses, and destruction runs the other way.
    control::ControlCenter centre;
    KeyboardDeck deck;
    DeckAliases aliases { deck };
    HeldKeys keys;
    std::optional<control::KeyState::Substitute> substitute { std::in_place, keys };
};

} // namespace mapping_test
