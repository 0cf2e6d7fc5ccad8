/*
 * Keeps two maps, alias to address and address to alias, so that either can be looked up by key.
 * Both are written together in add(), which addAlias() forwards to; the other changing overrides
 * do nothing, clear() included, so entries last as long as the object.
 */
#pragma once

#include "control/AliasTranslator.h"

#include <map>

namespace maquillage_bench
{

/** An alias registry of the aliases added, each for one control address, keyed as the program's is. */
class MapAliases : public control::AliasTranslator
{
public:
    void add (const juce::String& alias, const control::ControlAddress& address)
    {
        // Assignment overwrites, so adding the same pair again leaves one entry in each map.
        byAlias[alias] = address;
        byAddress[address] = alias;
    }

    bool findAddress (const juce::String& alias, control::ControlAddress& found) override
    {
        const auto i = byAlias.find (alias);

        // An unknown alias leaves found as the caller set it.
        if (i == byAlias.end())
            return false;

        found = i->second;
        return true;
    }

    juce::String getAlias (const control::ControlAddress& address) override
    {
        const auto i = byAddress.find (address);
        // An empty string means the address has no alias.
        return i != byAddress.end() ? i->second : juce::String();
    }

    void addControllable (control::Controllable&) override {}
    void addAlias (const juce::String& alias, const control::ControlAddress& address) override { add (alias, address); }
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override {}
    void pickRandomAddress (control::ControlAddress&) override {}

private:
    std::map<juce::String, control::ControlAddress> byAlias;
    std::map<control::ControlAddress, juce::String> byAddress;
};

} // namespace maquillage_bench
