#include "control/ControlAction.h"

#include "control/ControlScanner.h"

#include <cmath>

namespace control
{

class ControlAction::Type
{
public:
    virtual ~Type() = default;

    virtual bool isUnary() const { return true; }
    virtual bool isTakeOver() const { return false; }
    virtual bool acceptsValueKind (int kind) const = 0;
    virtual bool acceptsTargetKind (int kind) const = 0;
    virtual void apply (const ControlAction& action, ControlValue& target) const = 0;

    virtual void applyWithState (const ControlAction& action, ControlValue& target, const ControlValue& previous, int storedStamp) const
    {
        juce::ignoreUnused (previous, storedStamp);
        apply (action, target);
    }

    static const Type* forNumber (int type);
};

namespace control_action_types
{

/** Reads a number of the kind out of a value; a value of another kind counts as the kind's reset value,
    so that an Add or Toggle on a value of the wrong kind never reads a payload it does not hold. */
inline double numberOf (const ControlValue& v, int kind)  { return v.getKind() == kind ? v.getReal() : 0.0; }
inline int integerOf (const ControlValue& v, int kind)    { return v.getKind() == kind ? v.getInteger() : 0; }

/** 32-bit addition that wraps at the limits, without signed overflow. */
inline int wrappingAdd (int a, int b) noexcept
{
    return (int) ((std::uint32_t) a + (std::uint32_t) b);
}

class NullaryType : public ControlAction::Type
{
public:
    bool isUnary() const override { return false; }
    bool acceptsValueKind (int kind) const override { return kind == ControlValue::None; }
};

class TriggerType final : public NullaryType
{
public:
    bool acceptsTargetKind (int kind) const override { return kind == ControlValue::Trigger; }
    void apply (const ControlAction&, ControlValue&) const override {}
};

class ResetType final : public NullaryType
{
public:
    bool acceptsTargetKind (int kind) const override { return ControlValue::carriesValue (kind); }
    void apply (const ControlAction&, ControlValue& target) const override { target.reset(); }
};

class ExtremeType final : public NullaryType
{
public:
    explicit ExtremeType (bool toMaximum) : maximum (toMaximum) {}

    bool acceptsTargetKind (int kind) const override { return ControlValue::kindHasExtremes (kind); }

    void apply (const ControlAction&, ControlValue& target) const override
    {
        if (maximum)
            target.setMaximum();
        else
            target.setMinimum();
    }

private:
    bool maximum;
};

class ToggleLogicType final : public NullaryType
{
public:
    bool acceptsTargetKind (int kind) const override { return kind == ControlValue::Logic; }

    void apply (const ControlAction&, ControlValue& target) const override
    {
        target.setLogic (! (target.isLogic() && target.getLogic()));
    }
};

/** Takes an operand of one kind and applies to values of that kind. An operand of another kind
    (an action built by hand) leaves the target unchanged. */
class UnaryType : public ControlAction::Type
{
public:
    explicit UnaryType (int valueKind) : kind (valueKind) {}

    bool acceptsValueKind (int k) const override  { return k == kind; }
    bool acceptsTargetKind (int k) const override { return k == kind; }

    void apply (const ControlAction& action, ControlValue& target) const override
    {
        if (action.getValue().getKind() == kind)
            applyOperand (action.getValue(), target);
    }

protected:
    const int kind;

    virtual void applyOperand (const ControlValue& operand, ControlValue& target) const = 0;
};

/** Set types: the target becomes the operand (clamped by the value's own setter). */
class SetType final : public UnaryType
{
public:
    using UnaryType::UnaryType;

private:
    void applyOperand (const ControlValue& operand, ControlValue& target) const override { target = operand; }
};

class AddIntegerType final : public UnaryType
{
public:
    AddIntegerType() : UnaryType (ControlValue::Integer) {}

private:
    void applyOperand (const ControlValue& operand, ControlValue& target) const override
    {
        target.setInteger (wrappingAdd (integerOf (target, kind), operand.getInteger()));
    }
};

/** Add or subtract a double; the value's setter clamps Normal and Polar results. */
class AddNumberType final : public UnaryType
{
public:
    AddNumberType (int valueKind, double operandSign) : UnaryType (valueKind), sign (operandSign) {}

private:
    double sign;

    void applyOperand (const ControlValue& operand, ControlValue& target) const override
    {
        const auto sum = numberOf (target, kind) + sign * operand.getReal();

        if (kind == ControlValue::Normal)
            target.setNormal (sum);
        else if (kind == ControlValue::Polar)
            target.setPolar (sum);
        else
            target.setReal (sum);
    }
};

class ToggleModifierType final : public UnaryType
{
public:
    ToggleModifierType() : UnaryType (ControlValue::Modifier) {}

private:
    void applyOperand (const ControlValue& operand, ControlValue& target) const override
    {
        target.setModifier (integerOf (target, kind) != 0 ? 0 : operand.getModifier());
    }
};

/** SetNormal that a physical control only grabs once it reaches the value's current position. */
class SetNormalTakeOverType final : public UnaryType
{
public:
    SetNormalTakeOverType() : UnaryType (ControlValue::Normal) {}

    bool isTakeOver() const override { return true; }

    void applyWithState (const ControlAction& action, ControlValue& target, const ControlValue& previous, int storedStamp) const override
    {
        if (action.getValue().getKind() != kind)
            return;

        const auto requested = steps (action.getValue());
        const auto current = steps (target);
        const auto last = steps (previous);
        const auto near = [] (int a, int b) { return std::abs (a - b) <= 1; };

        const auto sameGesture = action.getStamp() == storedStamp;
        const auto passedOver = (last < current && current < requested) || (requested < current && current < last);
        const auto catches = near (requested, current) || (sameGesture && (near (last, current) || passedOver));

        if (catches)
            target.setNormal (action.getValue().getNormal());
    }

private:
    /** The value in 1/128 steps, as a controller sends it. */
    int steps (const ControlValue& v) const
    {
        return (int) std::lround (numberOf (v, kind) * 128.0);
    }

    void applyOperand (const ControlValue& operand, ControlValue& target) const override { target = operand; }
};

} // namespace control_action_types

const ControlAction::Type* ControlAction::Type::forNumber (int type)
{
    using namespace control_action_types;
    static const TriggerType trigger;
    static const ResetType reset;
    static const ExtremeType min (false), max (true);
    static const SetType setLogic (ControlValue::Logic);
    static const ToggleLogicType toggleLogic;
    static const SetType setInteger (ControlValue::Integer);
    static const AddIntegerType addInteger;
    static const SetType setNormal (ControlValue::Normal);
    static const AddNumberType addNormal (ControlValue::Normal, 1.0), subNormal (ControlValue::Normal, -1.0);
    static const SetNormalTakeOverType setNormalTakeOver;
    static const SetType setPolar (ControlValue::Polar);
    static const AddNumberType addPolar (ControlValue::Polar, 1.0);
    static const SetType setReal (ControlValue::Real);
    static const AddNumberType addReal (ControlValue::Real, 1.0);
    static const SetType setScratch (ControlValue::Scratch), setString (ControlValue::String), setModifier (ControlValue::Modifier);
    static const ToggleModifierType toggleModifier;

    static const Type* const table[numTypes] = {
        &trigger, &reset, &min, &max, &setLogic, &toggleLogic, &setInteger, &addInteger, &setNormal, &addNormal,
        &subNormal, &setNormalTakeOver, &setPolar, &addPolar, &setReal, &addReal, &setScratch, &setString,
        &setModifier, &toggleModifier
    };

    return juce::isPositiveAndBelow (type, numTypes) ? table[type] : nullptr;
}

//==============================================================================
ControlAction::ControlAction (int t) : type (Type::forNumber (t) != nullptr ? t : noType) {}

ControlAction::ControlAction (int t, const ControlValue& operand, int s)
    : type (Type::forNumber (t) != nullptr ? t : noType), value (operand), stamp (s) {}

const ControlAction::Type* ControlAction::getTypeObject() const
{
    return Type::forNumber (type);
}

bool ControlAction::apply (ControlValue& target) const
{
    const auto old = target;

    if (auto* t = getTypeObject())
        t->apply (*this, target);

    return old != target;
}

bool ControlAction::applyWithState (ControlValue& target, ControlValue& previous, int& storedStamp) const
{
    auto* t = getTypeObject();

    if (t == nullptr)
        return false;

    const auto old = target;

    if (previous.hasValue())
    {
        t->applyWithState (*this, target, previous, storedStamp);
    }
    else
    {
        t->apply (*this, target);
        previous = value;
    }

    return old != target;
}

bool ControlAction::isTakeOver() const
{
    auto* t = getTypeObject();
    return t != nullptr && t->isTakeOver();
}

bool ControlAction::acceptsValue() const
{
    auto* t = getTypeObject();
    return t != nullptr && t->acceptsValueKind (value.getKind());
}

bool ControlAction::acceptsTargetKind (int kind) const
{
    auto* t = getTypeObject();
    return t != nullptr && t->acceptsTargetKind (kind);
}

juce::String ControlAction::toString() const
{
    if (type == noType)
        return "null";

    auto text = typeName (type);

    if (value.hasValue())
        text << "(" << value.toString() << ")";

    return text;
}

namespace control_action_types
{
    /** Whole numbers print without a ".", so a Modifier or a whole Real operand reads back as an Integer:
        give it the kind the type asks for. */
    inline void adaptOperand (ControlValue& operand, const ControlAction::Type& type)
    {
        if (! operand.isInteger() || type.acceptsValueKind (ControlValue::Integer))
            return;

        if (type.acceptsValueKind (ControlValue::Modifier))
            operand.setModifier (operand.getInteger());
        else if (type.acceptsValueKind (ControlValue::Real))
            operand.setReal (operand.getInteger());
    }
} // namespace control_action_types

bool ControlAction::parse (lube::TokenStreamInternals& tokens)
{
    return ControlScanner::attempt (tokens, [this, &tokens] { return parseTokens (tokens); });
}

bool ControlAction::parseTokens (lube::TokenStreamInternals& tokens)
{
    juce::String word;

    if (ControlScanner::expectToken (tokens, keywordNil))
    {
        *this = ControlAction();
        return true;
    }

    if (! ControlScanner::readToken (tokens, identifier, word))
        return false;

    if (word == "null")
    {
        *this = ControlAction();
        return true;
    }

    const auto number = listTypeNames().indexOf (word);
    auto* t = Type::forNumber (number);

    if (t == nullptr)
        return false;

    ControlValue operand;

    // A nullary type prints as its bare name; "Name()" is read as well.
    if (ControlScanner::expectToken (tokens, openParen))
    {
        if (t->isUnary() && ! operand.parse (tokens))
            return false;

        if (! ControlScanner::expectToken (tokens, closeParen))
            return false;
    }

    control_action_types::adaptOperand (operand, *t);

    if (! t->acceptsValueKind (operand.getKind()))
        return false;

    *this = ControlAction (number, operand);
    return true;
}

bool ControlAction::parse (const juce::String& text)
{
    return ControlScanner::parseWholeInto (text, *this);
}

bool ControlAction::operator== (const ControlAction& other) const
{
    return type == other.type && (type == noType || value == other.value);
}

bool ControlAction::operator< (const ControlAction& other) const
{
    if (type != other.type)
        return type < other.type;

    return type != noType && value < other.value;
}

const juce::StringArray& ControlAction::listTypeNames()
{
    static const juce::StringArray names { "Trigger", "Reset", "Min", "Max", "SetLogic", "ToggleLogic", "SetInteger",
                                           "AddInteger", "SetNormal", "AddNormal", "SubNormal", "SetNormalTakeOver",
                                           "SetPolar", "AddPolar", "SetReal", "AddReal", "SetScratch", "SetString",
                                           "SetModifier", "ToggleModifier" };
    return names;
}

juce::String ControlAction::typeName (int t)
{
    return juce::isPositiveAndBelow (t, numTypes) ? listTypeNames()[t] : juce::String();
}

namespace control_action_types
{

/** The type numbers, in order, whose test accepts the kind. */
std::vector<int> listTypesWhere (bool (ControlAction::Type::*accepts) (int) const, int kind)
{
    std::vector<int> types;

    for (int t = 0; t < ControlAction::numTypes; ++t)
        if ((ControlAction::Type::forNumber (t)->*accepts) (kind))
            types.push_back (t);

    return types;
}

} // namespace control_action_types

std::vector<int> ControlAction::listTypesForKind (int kind)
{
    return control_action_types::listTypesWhere (&Type::acceptsValueKind, kind);
}

std::vector<int> ControlAction::listTypesForTargetKind (int kind)
{
    return control_action_types::listTypesWhere (&Type::acceptsTargetKind, kind);
}

const ControlAction& ControlAction::incrementAction()
{
    static const ControlAction action (addIntegerType, ControlValue::integer (1));
    return action;
}

const ControlAction& ControlAction::decrementAction()
{
    static const ControlAction action (addIntegerType, ControlValue::integer (-1));
    return action;
}

const ControlAction& ControlAction::resetAction()
{
    static const ControlAction action (resetType);
    return action;
}

const ControlAction& ControlAction::toggleAction()
{
    static const ControlAction action (toggleLogicType);
    return action;
}

const ControlAction& ControlAction::triggerAction()
{
    static const ControlAction action (triggerType);
    return action;
}

} // namespace control
