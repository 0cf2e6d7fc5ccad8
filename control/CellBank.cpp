#include "control/CellBank.h"

namespace control
{

CellBank::CellBank (int cellSpace, int kindToWrap, const juce::String& family)
    : space (cellSpace), wrapKind (kindToWrap), familyName (family) {}

bool CellBank::define (int number, const juce::String& identifier, const juce::String& displayName, int kind)
{
    if (number < 1 || number > numCells)
        return false;

    const juce::ScopedLock sl (lock);
    cells[(size_t) number - 1] = { identifier, ControlValue (kind), displayName };
    return true;
}

int CellBank::countDefined() const
{
    const juce::ScopedLock sl (lock);
    return (int) std::count_if (cells.begin(), cells.end(), [] (const Cell& c) { return c.value.hasValue(); });
}

void CellBank::fillDescription (int number, const Cell& cell, ControlDescription& description) const
{
    description = ControlDescription();
    description.address = space == ControlAddress::registerSpace ? ControlAddress (RegisterIndex ((std::uint32_t) number))
                                                                  : ControlAddress (ModifierIndex ((std::uint32_t) number));
    description.identifier = cell.identifier;
    description.displayName = cell.displayName;
    description.kind = cell.value.getKind();
    description.familyName = familyName;
    description.ioMode = ioInOut;
}

bool CellBank::describeDefined (int index, ControlDescription& description) const
{
    const juce::ScopedLock sl (lock);

    for (size_t i = 0; i < cells.size(); ++i)
    {
        if (cells[i].value.hasValue() && index-- == 0)
        {
            fillDescription ((int) i + 1, cells[i], description);
            return true;
        }
    }

    return false;
}

std::uint8_t CellBank::rawNumber (const ControlAddress& address) const
{
    return space == ControlAddress::registerSpace ? address.getRegister().get() : address.getModifier().get();
}

std::optional<size_t> CellBank::cellIndex (const ControlAddress& address) const
{
    const auto number = rawNumber (address);

    if (address.getSpace() != space || number < 1 || number > numCells)
        return std::nullopt;

    return (size_t) number - 1;
}

bool CellBank::describe (const ControlAddress& address, ControlDescription& description) const
{
    const auto index = cellIndex (address);

    if (! index)
        return false;

    const juce::ScopedLock sl (lock);

    if (! cells[*index].value.hasValue())
        return false;

    fillDescription ((int) *index + 1, cells[*index], description);
    return true;
}

bool CellBank::getValue (const ControlAddress& address, ControlValue& value) const
{
    const auto index = cellIndex (address);

    if (! index)
        return false;

    const juce::ScopedLock sl (lock);
    value = cells[*index].value;
    return true;
}

juce::String CellBank::getIdentifier (int number) const
{
    const juce::ScopedLock sl (lock);
    return number >= 1 && number <= numCells ? cells[(size_t) number - 1].identifier : juce::String();
}

juce::String CellBank::getDisplayName (int number) const
{
    const juce::ScopedLock sl (lock);
    return number >= 1 && number <= numCells ? cells[(size_t) number - 1].displayName : juce::String();
}

ControlValue CellBank::getValue (int number) const
{
    const juce::ScopedLock sl (lock);
    return number >= 1 && number <= numCells ? cells[(size_t) number - 1].value : ControlValue();
}

std::optional<std::pair<int, ControlValue>> CellBank::apply (const ControlCommand& command)
{
    const auto index = cellIndex (command.getAddress());

    if (! index)
        return std::nullopt;

    const juce::ScopedLock sl (lock);
    auto& value = cells[*index].value;

    if (! command.getAction().apply (value))
        return std::nullopt;

    // Selector-like cells cycle: the non-negative remainder of 8 (-1 becomes 7, 9 becomes 1).
    if (value.getKind() == wrapKind)
    {
        const auto wrapped = ((value.getInteger() % 8) + 8) % 8;

        if (wrapKind == ControlValue::Modifier)
            value.setModifier (wrapped);
        else
            value.setInteger (wrapped);
    }

    return std::make_pair ((int) *index + 1, value);
}

} // namespace control
