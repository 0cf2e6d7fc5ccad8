#pragma once

#include "control/ControlAction.h"
#include "mapping/EnumPin.h"

#include <vector>

namespace control
{

/** Chooses one of the action types that take a value of one kind (-1: no value), by name.
    Choices travel between kind pins by action type, not by position: a type this pin does not offer
    leaves nothing chosen. */
class ControlActionKindPin : public mapping::EnumPin
{
public:
    ControlActionKindPin (mapping::Chip* owner, int valueKind);

    int getValueKind() const noexcept { return kind; }
    /** ControlAction::noType while nothing is chosen. */
    int getActionType() const { return actionTypeAt (getIndex()); }
    void selectActionType (int actionType) { setIndex (indexOfActionType (actionType)); }
    /** -1 for a type not offered. */
    int indexOfActionType (int actionType) const;
    /** ControlAction::noType for a position outside the list. */
    int actionTypeAt (int position) const;

    bool isCompatible (const mapping::ChipPin& other) const override;
    bool copyFrom (const mapping::ChipPin& source) override;

private:
    int kind;
    std::vector<int> types;
};

/** The kind pin of one value kind. */
template <int valueKind>
class ActionKindPinOf : public ControlActionKindPin
{
public:
    explicit ActionKindPinOf (mapping::Chip* owner) : ControlActionKindPin (owner, valueKind) {}
};

using NullaryActionKindPin = ActionKindPinOf<-1>;
using LogicActionKindPin = ActionKindPinOf<ControlValue::Logic>;
using IntegerActionKindPin = ActionKindPinOf<ControlValue::Integer>;
using NormalActionKindPin = ActionKindPinOf<ControlValue::Normal>;
using PolarActionKindPin = ActionKindPinOf<ControlValue::Polar>;
using RealActionKindPin = ActionKindPinOf<ControlValue::Real>;
using ScratchActionKindPin = ActionKindPinOf<ControlValue::Scratch>;
using ModifierActionKindPin = ActionKindPinOf<ControlValue::Modifier>;

} // namespace control
