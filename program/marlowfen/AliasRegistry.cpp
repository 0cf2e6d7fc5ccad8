/*
 * Keeps two maps, alias text to address and address to alias text, and fills them from the command
 * descriptions of a controllable. addControllable builds the texts through makeAliasText and
 * makeFamilyAlias and stores them with addAlias, which writes both maps; addSynonym writes the
 * first map alone, so the reverse lookup keeps the name given by addAlias. Reads and writes of the
 * maps hold the one lock, while the texts are built outside it.
 */
#include "program/marlowfen/AliasRegistry.h"
#include "base/vice/ThreadRandom.h"

#include "control/ControlCenter.h"

namespace marlowfen_program
{

namespace alias_registry
{
    /** The family of the focused pad, whose commands also answer to the current instance "@". */
    constexpr int focusedPadFamily = 5;
    constexpr const char* nilAlias = "[nil]";
} // namespace alias_registry

AliasRegistry::~AliasRegistry()
{
    clear();
}

bool AliasRegistry::findAddress (const juce::String& alias, control::ControlAddress& address)
{
    const juce::ScopedLock sl (lock);
    const auto found = addressOfAlias.find (alias);

    // The caller's address is written on a hit alone, so a default set before the call survives a
    // miss.
    if (found == addressOfAlias.end())
        return false;

    address = found->second;
    return true;
}

juce::String AliasRegistry::getAlias (const control::ControlAddress& address)
{
    const juce::ScopedLock sl (lock);
    const auto found = aliasOfAddress.find (address);
    return found != aliasOfAddress.end() ? found->second : juce::String();
}

void AliasRegistry::addAlias (const juce::String& alias, const control::ControlAddress& address)
{
    const juce::ScopedLock sl (lock);
    // Assignment replaces: an alias registered again moves to the new address, and an address
    // given a second alias reports the later one.
    addressOfAlias[alias] = address;
    aliasOfAddress[address] = alias;
}

void AliasRegistry::addSynonym (const juce::String& newAlias, const juce::String& existingAlias)
{
    const juce::ScopedLock sl (lock);
    // An unknown existing alias is registered with the nil address, which the new one then names too.
    addressOfAlias[newAlias] = addressOfAlias[existingAlias];
}

void AliasRegistry::clear()
{
    const juce::ScopedLock sl (lock);
    addressOfAlias.clear();
    aliasOfAddress.clear();
}

void AliasRegistry::pickRandomAddress (control::ControlAddress& address)
{
    const juce::ScopedLock sl (lock);

    if (addressOfAlias.empty())
        return;

    // nextInt needs a range above zero, which the check above provides, and gives 0 to size - 1;
    // the map has no indexing, so the entry is reached by stepping from the start.
    const int index = vice::threadRandom().nextInt ((int) addressOfAlias.size());
    address = std::next (addressOfAlias.begin(), index)->second;
}

void AliasRegistry::addControllable (control::Controllable& controllable)
{
    for (int i = 0; i < controllable.getNumControls(); ++i)
    {
        control::ControlDescription description;

        if (! controllable.getControlDescription (i, description))
            continue;

        addAlias (makeAliasText (description), description.address);

        auto address = description.address;

        // Device 1 stands in for its family: fam(F)[0x1].N also registers fam(F)[*].N, addressed
        // to all devices. Other devices skip this, as they would register the same text again.
        if (address.getSpace() != control::ControlAddress::controlSpace || address.getDevice() != 1)
            continue;

        const auto family = getFamilyName (address);
        address.setDevice (control::DeviceIndex::all());
        addAlias (makeFamilyAlias (family, "*", description.identifier), address);

        if (address.getFamily() == alias_registry::focusedPadFamily)
        {
            address.setDevice (control::DeviceIndex::current());
            addAlias (makeFamilyAlias (family, "@", description.identifier), address);
        }
    }
}

juce::String AliasRegistry::makeAliasText (const control::ControlDescription& description)
{
    const auto& address = description.address;
    const auto& name = description.identifier;

    switch (address.getLevel())
    {
        case control::ControlAddress::applicationComponent: return "app(" + name + ")";
        case control::ControlAddress::modifierComponent:    return "mod(" + name + ")";
        case control::ControlAddress::registerComponent:    return "reg(" + name + ")";
        case control::ControlAddress::controlComponent:
            // The digits are not padded: device 1 gives 0x1 and device 16 gives 0x10.
            if (address.getSpace() == control::ControlAddress::controlSpace)
                return makeFamilyAlias (getFamilyName (address), "0x" + juce::String::toHexString ((int) address.getDevice()), name);
            break;
        default:
            break;
    }

    return alias_registry::nilAlias;
}

juce::String AliasRegistry::makeFamilyAlias (const juce::String& family, const juce::String& instance, const juce::String& identifier)
{
    return "fam(" + family + ")[" + instance + "]." + identifier;
}

juce::String AliasRegistry::getFamilyName (const control::ControlAddress& address)
{
    auto* centre = control::ControlCenter::getInstance();
    // With no control centre the alias still forms, as fam([nil])[0x1].N.
    return centre != nullptr ? centre->getControlFamilyName (address) : juce::String (alias_registry::nilAlias);
}

} // namespace marlowfen_program
