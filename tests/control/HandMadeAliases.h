#pragma once

#include "control/AliasTranslator.h"

#include <map>

namespace control_test
{

/** An alias registry filled by hand: knows the aliases it was told, both ways ("pads.play" and the
    like); everything else is unknown. */
class HandMadeAliases : public control::AliasTranslator
{
public:
    bool findAddress (const juce::String& alias, control::ControlAddress& address) override
    {
        const auto found = byAlias.find (alias);

        if (found == byAlias.end())
            return false;

        address = found->second;
        return true;
    }

    juce::String getAlias (const control::ControlAddress& address) override
    {
        for (const auto& [alias, known] : byAlias)
            if (known == address)
                return alias;

        return {};
    }

    void addAlias (const juce::String& alias, const control::ControlAddress& address) override { byAlias[alias] = address; }
    void addControllable (control::Controllable&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void aliasesChanged() override {}
    void clear() override { byAlias.clear(); }
    void pickRandomAddress (control::ControlAddress&) override {}

private:
    std::map<juce::String, control::ControlAddress> byAlias;
};

} // namespace control_test
