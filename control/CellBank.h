#pragma once

#include "control/ControlCommand.h"
#include "control/ControlDescription.h"

#include <array>
#include <optional>

namespace control
{

/** Fifteen numbered value cells (1..15) in one address space: the storage shared by the registers and the
    modifiers. Numbers outside 1..15, the unset 0 included, index no cell. The cells are read by threads that
    post states while the dispatching thread changes them, so every access holds the bank's lock. */
class CellBank
{
public:
    static constexpr int numCells = 15;

    /** space: the address space of the cells; wrapKind: the kind whose numbers wrap into 0..7. */
    CellBank (int space, int wrapKind, const juce::String& familyName);

    /** Fills the cell with the texts and the kind's reset value. False for a number outside 1..15. Any thread. */
    bool define (int number, const juce::String& identifier, const juce::String& displayName, int kind);

    /** The number of defined cells (those whose value has a kind). Any thread. */
    int countDefined() const;
    /** The description of the index-th defined cell, in number order. Any thread. */
    bool describeDefined (int index, ControlDescription& description) const;
    /** The description of the cell the address names, when it is in the bank's space and defined. Any thread. */
    bool describe (const ControlAddress& address, ControlDescription& description) const;
    /** Copies the cell's value (possibly without a kind). False outside the bank's space or range. Any thread. */
    bool getValue (const ControlAddress& address, ControlValue& value) const;
    /** The cell of a number 1..15; a cell without texts and value otherwise. Any thread. */
    juce::String getIdentifier (int number) const;
    juce::String getDisplayName (int number) const;
    ControlValue getValue (int number) const;

    /** Applies the command's action to its cell and wraps the wrap kind into 0..7. Answers the cell's number and
        new value when the value changed, nothing otherwise. Any thread. */
    std::optional<std::pair<int, ControlValue>> apply (const ControlCommand& command);

    /** The cell index of an address of the bank's space, or nothing for numbers outside 1..15. */
    std::optional<size_t> cellIndex (const ControlAddress& address) const;

private:
    struct Cell
    {
        juce::String identifier;
        ControlValue value;
        juce::String displayName;
    };

    const int space, wrapKind;
    const juce::String familyName;
    std::array<Cell, numCells> cells;
    juce::CriticalSection lock;

    void fillDescription (int number, const Cell& cell, ControlDescription& description) const;
    std::uint8_t rawNumber (const ControlAddress& address) const;
};

} // namespace control
