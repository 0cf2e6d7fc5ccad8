#pragma once

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/Controlled.h"
#include "control/EventTime.h"
#include "control/MethodControls.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "tests/maquillage/scripting/ScriptFixture.h"
#include "tests/support/MessageLoop.h"

#include <map>

namespace deck_controls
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
        play = addControl (core::Owned<Control> (new LogicMethodValueControl<Deck> (this, &Deck::setPlaying, &Deck::isPlaying)),
                           ControlIndex (1), "Play", "Play", ioInOut);
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<Deck> (this, &Deck::setCount, &Deck::getCount)),
                            ControlIndex (2), "Count", "Count", ioInOut);
        title = addControl (core::Owned<Control> (new StringMethodValueControl<Deck> (this, &Deck::setTitle, &Deck::getTitle)),
                            ControlIndex (3), "Title", "Title", ioInOut);
        volume = addControl (core::Owned<Control> (new NormalMethodValueControl<Deck> (this, &Deck::setVolume, &Deck::getVolume)),
                             ControlIndex (4), "Volume", "Volume", ioInOut);
        tempo = addControl (core::Owned<Control> (new RealMethodValueControl<Deck> (this, &Deck::setTempo, &Deck::getTempo)),
                            ControlIndex (5), "Tempo", "Tempo", ioInOut);
        reset = addControl (core::Owned<Control> (new TriggerMethodInputControl<Deck> (this, &Deck::resetAll)),
                            ControlIndex (6), "Reset", "Reset", ioIn);
    }

    void setPlaying (bool v) { playing = v; received.add ("play=" + juce::String (v ? "true" : "false")); publish (play, ControlValue::logic (v)); }
    bool isPlaying() { return playing; }
    void setCount (int v) { countValue = v; received.add ("count=" + juce::String (v)); publish (count, ControlValue::integer (v)); }
    int getCount() { return countValue; }
    void setTitle (const juce::String& v) { titleValue = v; received.add ("title=" + v); publish (title, ControlValue::string (v)); }
    juce::String getTitle() { return titleValue; }
    void setVolume (double v) { volumeValue = v; received.add ("volume=" + juce::String (v)); }
    double getVolume() { return volumeValue; }
    void setTempo (double v) { tempoValue = v; received.add ("tempo=" + juce::String (v)); }
    double getTempo() { return tempoValue; }
    void resetAll() { received.add ("reset"); resetHappenedAt = control::EventTime::counterWhenItHappened(); }

    ControlAddress play, count, title, volume, tempo, reset;
    juce::StringArray received;
    /** When the user's event behind the last reset happened, on the millisecond counter. */
    double resetHappenedAt = 0.0;

private:
    void publish (const ControlAddress& address, const ControlValue& value)
    {
        control::ControlCenter::getInstance()->postControlState (ControlState (address, value));
    }

    bool playing = false;
    int countValue = 0;
    juce::String titleValue;
    double volumeValue = 0.0, tempoValue = 0.0;
};

/** The alias registry: "deck." and the control's name in lower case. */
class Aliases : public control::AliasTranslator
{
public:
    explicit Aliases (const Deck& deck)
        : byAlias ({ { "deck.play", deck.play }, { "deck.count", deck.count }, { "deck.title", deck.title },
                     { "deck.volume", deck.volume }, { "deck.tempo", deck.tempo }, { "deck.reset", deck.reset } })
    {
    }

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
        for (auto& [alias, a] : byAlias)
            if (a == address)
                return alias;

        return {};
    }

    void addControllable (control::Controllable&) override {}
    void addAlias (const juce::String&, const ControlAddress&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override {}
    void pickRandomAddress (ControlAddress&) override {}

private:
    std::map<juce::String, ControlAddress> byAlias;
};

/** A control centre with the deck, made before the manager so that the manager listens to it. */
class ControlFixture : public script_fixture::ScriptFixture
{
protected:
    ControlFixture()
    {
        maquillage::GuiActionManager::deleteInstance();
        centre.addControllable (deck);
        centre.setFirstCommandTarget (&deck);
        reload();
        evaluate ("var seen = [];\nfunction onState (alias, value) { seen.push (alias + '=' + value); }");
    }

    ~ControlFixture() override { maquillage::GuiActionManager::deleteInstance(); }

    /** Sets the translator; the handlers hear the broadcast of every state that follows, which is
        waited for and then forgotten. */
    void connect (int broadcastStates)
    {
        manager().setAliasTranslator (&aliases);
        waitForSeen (broadcastStates);
        evaluate ("seen = [];");
    }

    /** Waits until the handlers have seen that many states, then answers them. */
    juce::String waitForSeen (int count)
    {
        test_support::runMessageLoopUntil ([&] { return evaluate ("seen.length").getIntValue() >= count; }, 20000);
        return evaluate ("seen.join ('|')");
    }

    control::ControlCenter centre;
    Deck deck;
    Aliases aliases { deck };
};

} // namespace deck_controls
