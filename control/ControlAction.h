#pragma once

#include "control/ControlValue.h"

#include <vector>

namespace control
{

/** What to do to a command's value: fire, reset, move to an extreme, set, add, toggle, or set with take-over.
    A plain copyable record; any thread may use its own copies. */
class ControlAction
{
public:
    enum TypeNumber
    {
        noType = -1,
        triggerType = 0,
        resetType,
        minType,
        maxType,
        setLogicType,
        toggleLogicType,
        setIntegerType,
        addIntegerType,
        setNormalType,
        addNormalType,
        subNormalType,
        setNormalTakeOverType,
        setPolarType,
        addPolarType,
        setRealType,
        addRealType,
        setScratchType,
        setStringType,
        setModifierType,
        toggleModifierType
    };

    static constexpr int numTypes = 20;

    /** Per-type behaviour; one static instance per type. */
    class Type;

    ControlAction() noexcept = default;
    explicit ControlAction (int type);
    ControlAction (int type, const ControlValue& value, int stamp = 0);
    virtual ~ControlAction() = default;

    ControlAction (const ControlAction&) = default;
    ControlAction (ControlAction&&) noexcept = default;
    ControlAction& operator= (const ControlAction&) = default;
    ControlAction& operator= (ControlAction&&) noexcept = default;

    virtual int getType() const noexcept { return type; }
    const ControlValue& getValue() const noexcept { return value; }
    int getStamp() const noexcept { return stamp; }
    void setStamp (int newStamp) noexcept { stamp = newStamp; }

    /** Whether the operand is the state its sender shows (a remote app's switch turned off), not a
        button pressed or let go: an owner whose setter reads presses then goes to that state. */
    bool setsState() const noexcept { return stateSetting; }
    void setSetsState (bool namesState) noexcept { stateSetting = namesState; }

    /** Applies the action to the target; answers whether the target changed. */
    bool apply (ControlValue& target) const;

    /** With a known previous take-over operand (one with a kind) the type's take-over rule decides;
        otherwise a plain apply, after which the previous operand becomes this action's operand. */
    bool applyWithState (ControlValue& target, ControlValue& previous, int& storedStamp) const;

    bool isTakeOver() const;
    /** Whether the type accepts the operand's kind. */
    bool acceptsValue() const;
    /** Whether the type can be applied to a command whose value has the kind. */
    bool acceptsTargetKind (int kind) const;

    /** "null" for no action, else the type name and, when the operand has a kind, "(" operand ")". */
    juce::String toString() const;
    /** Reads a whole text; false (action unchanged) unless the text is exactly one action. Any thread. */
    bool parse (const juce::String& text);
    /** Reads one action from a token stream; the stream may go on after it. A failed read consumes nothing. */
    bool parse (lube::TokenStreamInternals& tokens);

    bool operator== (const ControlAction& other) const;
    bool operator!= (const ControlAction& other) const { return ! operator== (other); }
    bool operator< (const ControlAction& other) const;

    /** The type's name, empty for a number that is no type. */
    static juce::String typeName (int type);
    /** The twenty type names in number order. */
    static const juce::StringArray& listTypeNames();
    /** The types, in number order, whose operand may have the kind (-1: no operand). */
    static std::vector<int> listTypesForKind (int kind);
    /** The types, in number order, that can be applied to a value of the kind. */
    static std::vector<int> listTypesForTargetKind (int kind);

    // Shared actions.
    static const ControlAction& incrementAction();   // AddInteger 1
    static const ControlAction& decrementAction();   // AddInteger -1
    static const ControlAction& resetAction();
    static const ControlAction& toggleAction();      // ToggleLogic
    static const ControlAction& triggerAction();

private:
    int type = noType;
    ControlValue value;
    int stamp = 0;
    bool stateSetting = false;

    const Type* getTypeObject() const;
    bool parseTokens (lube::TokenStreamInternals& tokens);

    JUCE_LEAK_DETECTOR (ControlAction)
};

} // namespace control
