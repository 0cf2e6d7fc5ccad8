#pragma once

#include "control/ControlAddress.h"

namespace control
{

class Controllable;

/** Translates between canonical addresses and the application's alias texts
    ("fam(Recorder)[0x1].Record"); implemented by the application's alias registry. */
class AliasTranslator
{
public:
    virtual ~AliasTranslator() = default;

    /** True and the address when the alias is known; the address is untouched otherwise. */
    virtual bool findAddress (const juce::String& alias, ControlAddress& address) = 0;
    /** The alias of an address, or the empty text. */
    virtual juce::String getAlias (const ControlAddress& address) = 0;
    /** Registers aliases for every command the controllable describes. */
    virtual void addControllable (Controllable& controllable) = 0;
    /** Records the pair both ways, overwriting an existing alias or address. */
    virtual void addAlias (const juce::String& alias, const ControlAddress& address) = 0;
    /** Makes the new alias name the address of the existing one. */
    virtual void addSynonym (const juce::String& newAlias, const juce::String& existingAlias) = 0;
    virtual void aliasesChanged() = 0;
    virtual void clear() = 0;
    /** Sets the address to one of the registered ones chosen at random; untouched when there is none.
        Called on the random command tester's thread. */
    virtual void pickRandomAddress (ControlAddress& address) = 0;
};

} // namespace control
