#include "control/Registers.h"

namespace control
{

Registers::Registers() : CellBankControllable (ControlAddress::registerSpace, ControlValue::Integer, "Registers") {}

Registers::~Registers() = default;

bool Registers::defineRegister (int number, const juce::String& identifier, const juce::String& displayName, int kind)
{
    return define (number, identifier, displayName, kind);
}

} // namespace control
