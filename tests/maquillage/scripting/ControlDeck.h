/*
 * Provides a small command owner and a fixed alias table for tests. A control calls the deck's
 * setter, which stores the value, logs it and posts the new state to the control centre under the
 * address that addControl returned. The alias table copies those addresses, so the deck is built
 * first, and a control centre has to exist before a setter runs.
 */
#pragma once

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"

#include <map>

namespace control_deck
{

using control::ControlAddress;
using control::ControlState;
using control::ControlValue;

/** An engine-like owner of a few commands. Its setters log what reached them and publish the new
    state, as engine objects do; its fields are plain, so ThreadSanitizer sees a setter called off
    the message thread. */
class Deck : public control::Controlled
{
public:
    Deck()
    {
        using namespace control;
        setFamily (FamilyIndex (7), DeviceIndex (1), "Deck");
        // The control is given this deck and two of its member functions, and core::Owned hands it
        // over to addControl. The returned address is kept because publish and the alias table
        // need it.
        play = addControl (core::Owned<Control> (new LogicMethodValueControl<Deck> (this, &Deck::setPlaying, &Deck::isPlaying)),
                           ControlIndex (1), "Play", "Play", ioInOut);
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<Deck> (this, &Deck::setCount, &Deck::getCount)),
                            ControlIndex (2), "Count", "Count", ioInOut);
        title = addControl (core::Owned<Control> (new StringMethodValueControl<Deck> (this, &Deck::setTitle, &Deck::getTitle)),
                            ControlIndex (3), "Title", "Title", ioInOut);
    }

    void setPlaying (bool v) { playing = v; received.add ("play=" + juce::String (v ? "true" : "false")); publish (play, ControlValue::logic (v)); }
    bool isPlaying() { return playing; }
    // A repeated value is logged and posted again, as nothing compares it with the old one.
    // setCount (3) stores 3, adds count=3 to the log and posts integer 3 for count.
    void setCount (int v) { countValue = v; received.add ("count=" + juce::String (v)); publish (count, ControlValue::integer (v)); }
    int getCount() { return countValue; }
    void setTitle (const juce::String& v) { titleValue = v; received.add ("title=" + v); publish (title, ControlValue::string (v)); }
    juce::String getTitle() { return titleValue; }

    ControlAddress play, count, title;
    juce::StringArray received;

private:
    void publish (const ControlAddress& address, const ControlValue& value)
    {
        control::ControlCenter::getInstance()->postControlState (ControlState (address, value));
    }

    bool playing = false;
    int countValue = 0;
    juce::String titleValue;
};

/** The alias registry: "deck.play", "deck.count" and "deck.title". */
class Aliases : public control::AliasTranslator
{
public:
    explicit Aliases (const Deck& deck)
        : byAlias ({ { "deck.play", deck.play }, { "deck.count", deck.count }, { "deck.title", deck.title } })
    {
    }

    // On an unknown alias the address is left untouched, and only the result tells of the miss.
    bool findAddress (const juce::String& alias, ControlAddress& address) override
    {
        auto i = byAlias.find (alias);

        if (i == byAlias.end())
            return false;

        address = i->second;
        return true;
    }

    juce::String getAlias (const ControlAddress& address) override
    {
        // The map is keyed by alias, so the reverse lookup walks through it; an address outside
        // the table gives an empty string.
        for (auto& [alias, a] : byAlias)
            if (a == address)
                return alias;

        return {};
    }

    // The table is fixed at construction, so registering, adding and clearing have no effect on
    // it.
    void addControllable (control::Controllable&) override {}
    void addAlias (const juce::String&, const ControlAddress&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override {}
    void pickRandomAddress (ControlAddress&) override {}

private:
    std::map<juce::String, ControlAddress> byAlias;
};

} // namespace control_deck
