#pragma once

#include "control/AliasTranslator.h"
#include "control/ControlDescription.h"

#include <map>

namespace marlowfen_program
{

/** The program's two-way dictionary between readable alias texts ("fam(Recorder)[0x1].Record",
    "app(About)") and command addresses, filled from the command descriptions of every controllable
    that registers. Skins, scripts, OSC messages and mapping files name commands through it.

    Message thread, except pickRandomAddress (the random command tester's thread): a lock guards the
    maps for it. */
class AliasRegistry : public control::AliasTranslator
{
public:
    AliasRegistry() = default;
    ~AliasRegistry() override;

    bool findAddress (const juce::String& alias, control::ControlAddress& address) override;
    juce::String getAlias (const control::ControlAddress& address) override;
    void addControllable (control::Controllable& controllable) override;
    void addAlias (const juce::String& alias, const control::ControlAddress& address) override;
    void addSynonym (const juce::String& newAlias, const juce::String& existingAlias) override;
    void aliasesChanged() override {}
    void clear() override;

    /** Any thread. One of the registered addresses, each as likely; untouched when there is none. */
    void pickRandomAddress (control::ControlAddress& address) override;

    /** "app(N)", "mod(N)", "reg(N)" or "fam(F)[0xD].N" by the address's level (N the identifier, F
        the family name known to the control centre, D the device in hexadecimal); "[nil]" otherwise. */
    static juce::String makeAliasText (const control::ControlDescription& description);

private:
    /** "fam(F)[" + instance + "]." + N. */
    static juce::String makeFamilyAlias (const juce::String& family, const juce::String& instance, const juce::String& identifier);
    static juce::String getFamilyName (const control::ControlAddress& address);

    juce::CriticalSection lock;
    std::map<juce::String, control::ControlAddress> addressOfAlias;
    std::map<control::ControlAddress, juce::String> aliasOfAddress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AliasRegistry)
};

} // namespace marlowfen_program
