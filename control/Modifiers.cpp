/*
 * Ties the cell bank to the Modifier space and value kind, and lets callers without modifiers
 * share one constant bank, built on first use.
 */
#include "control/Modifiers.h"

namespace control
{

Modifiers::Modifiers() : CellBankControllable (ControlAddress::modifierSpace, ControlValue::Modifier, "Modifiers") {}

Modifiers::~Modifiers() = default;

const Modifiers& Modifiers::none()
{
    static const Modifiers empty;
    return empty;
}

bool Modifiers::defineModifier (int number, const juce::String& identifier, const juce::String& displayName, int kind)
{
    return define (number, identifier, displayName, kind);
}

} // namespace control
