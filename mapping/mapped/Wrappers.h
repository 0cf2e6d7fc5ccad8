#pragma once

#include "mapping/CommandSink.h"
#include "mapping/mapped/CommandViewerChip.h"
#include "mapping/mapped/MidiIOSelectorChip.h"
#include "mapping/mapped/NormalHistoryChip.h"
#include "mapping/mapped/WindowedChip.h"
#include "mapping/CommandSource.h"
#include "mapping/ControlCommandPin.h"
#include "mapping/KeyboardEventSource.h"
#include "mapping/NullaryActionTrigger.h"
#include "mapping/ScratchActionTrigger.h"
#include "mapping/ValueActionTrigger.h"
#include "mapping/chips/Countdown.h"
#include "mapping/chips/Differentiation.h"
#include "mapping/chips/FactorChip.h"
#include "mapping/chips/Gate.h"
#include "mapping/chips/IntegerAccumulatorGate.h"
#include "mapping/chips/LogicGate.h"
#include "mapping/chips/LogicSwitch.h"
#include "mapping/chips/LogicToTrigger.h"
#include "mapping/chips/Metronom.h"
#include "mapping/chips/NormalDiscretize.h"
#include "mapping/chips/NormalInRange.h"
#include "mapping/chips/NormalInvert.h"
#include "mapping/chips/NormalMap.h"
#include "mapping/chips/NormalMapToIncDecSelector.h"
#include "mapping/chips/NormalMapToInteger.h"
#include "mapping/chips/NormalMapToPolar.h"
#include "mapping/chips/NormalMapToSelector.h"
#include "mapping/chips/Switch.h"
#include "mapping/chips/SwitchInv.h"
#include "mapping/chips/SyncedInputsSwitch.h"
#include "mapping/chips/ToTrigger.h"
#include "mapping/chips/ValueConverter.h"
#include "mapping/mapped/WrappedChip.h"
#include "mapping/midi/JogHandlerPosition.h"
#include "mapping/midi/JogHandlerSpeed.h"
#include "mapping/midi/JogHandlerTick.h"
#include "mapping/midi/MidiEventDispatch.h"
#include "mapping/midi/MidiEventFilter.h"
#include "mapping/midi/MidiEventGenerator.h"
#include "mapping/midi/MidiEventSource.h"
#include "mapping/midi/MidiEventQueue.h"
#include "mapping/midi/MidiEventValueRetriever.h"
#include "mapping/mapped/TestChip.h"
#include "mapping/chips/TestChip.h"

namespace mapped
{

// The wrapper classes of the graph templates' class names.
using NullaryActionTrigger = WrappedChip<control::NullaryActionTrigger, "NullaryActionTrigger">;
using LogicActionTrigger = WrappedChip<control::LogicActionTrigger, "LogicActionTrigger">;
using NormalActionTrigger = WrappedChip<control::NormalActionTrigger, "NormalActionTrigger">;
using PolarActionTrigger = WrappedChip<control::PolarActionTrigger, "PolarActionTrigger">;
using IntegerActionTrigger = WrappedChip<control::IntegerActionTrigger, "IntegerActionTrigger">;
using RealActionTrigger = WrappedChip<control::RealActionTrigger, "RealActionTrigger">;
using ScratchActionTrigger = WrappedChip<control::ScratchActionTrigger, "ScratchActionTrigger">;
using ModifierActionTrigger = WrappedChip<control::ModifierActionTrigger, "ModifierActionTrigger">;
using CommandSink = WrappedChip<control::CommandSink, "CommandSink">;
using CommandSource = WrappedChip<control::CommandSource, "CommandSource">;
using KeyboardEventSource = WrappedChip<control::KeyboardEventSource, "KeyboardEventSource">;
using MidiEventGenerator = WrappedChip<midi::MidiEventGenerator, "MidiEventGenerator">;
using MidiEventDispatch = WrappedChip<midi::MidiEventDispatch, "MidiEventDispatch">;
using MidiEventFilter = WrappedChip<midi::MidiEventFilter, "MidiEventFilter">;
using MidiEventValueRetriever = WrappedChip<midi::MidiEventValueRetriever, "MidiEventValueRetriever">;
using MidiEventSource = WrappedChip<midi::MidiEventSource, "MidiEventSource">;
using LogicInvert = WrappedChip<mapping::LogicInvert, "LogicInvert">;
using LogicFilter = WrappedChip<mapping::LogicFilter, "LogicFilter">;
using LogicAnd = WrappedChip<mapping::LogicAnd, "LogicAnd">;
using LogicOr = WrappedChip<mapping::LogicOr, "LogicOr">;
using LogicXor = WrappedChip<mapping::LogicXor, "LogicXor">;
using LogicOn = WrappedChip<mapping::LogicOn, "LogicOn">;
using LogicOff = WrappedChip<mapping::LogicOff, "LogicOff">;
using LogicToTrigger = WrappedChip<mapping::LogicToTrigger, "LogicToTrigger">;
using MidiEventToTrigger = WrappedChip<mapping::ToTrigger<midi::MidiEventPin>, "MidiEventToTrigger">;
using NormalToTrigger = WrappedChip<mapping::ToTrigger<mapping::NormalPin>, "NormalToTrigger">;
using NormalInvert = WrappedChip<mapping::NormalInvert, "NormalInvert">;
using NormalMap = WrappedChip<mapping::NormalMap, "NormalMap">;
using NormalInRange = WrappedChip<mapping::NormalInRange, "NormalInRange">;
using NormalCenter = WrappedChip<mapping::NormalCenter, "NormalCenter">;
using NormalMapToPolar = WrappedChip<mapping::NormalMapToPolar, "NormalMapToPolar">;
using NormalDiscretizeToInteger = WrappedChip<mapping::NormalDiscretizeToInteger, "NormalDiscretizeToInteger">;
using NormalMapToInteger = WrappedChip<mapping::NormalMapToInteger, "NormalMapToInteger">;
using NormalDiscretizeToSelector = WrappedChip<mapping::NormalDiscretizeToSelector, "NormalDiscretizeToSelector">;
using NormalMapToIncDecSelector = WrappedChip<mapping::NormalMapToIncDecSelector, "NormalMapToIncDecSelector">;
using NormalMapToSelector = WrappedChip<mapping::NormalMapToSelector, "NormalMapToSelector">;
using PolarSign = WrappedChip<mapping::PolarSign, "PolarSign">;
using PolarNorm = WrappedChip<mapping::PolarNorm, "PolarNorm">;
using PolarAbs = WrappedChip<mapping::PolarAbs, "PolarAbs">;
using NormalFactor = WrappedChip<mapping::NormalFactor, "NormalFactor">;
using PolarFactor = WrappedChip<mapping::PolarFactor, "PolarFactor">;
using IntegerNormalFactor = WrappedChip<mapping::IntegerNormalFactor, "IntegerNormalFactor">;
using IntegerFactor = WrappedChip<mapping::IntegerFactor, "IntegerFactor">;
using RoundedNormalIntegerFactor = WrappedChip<mapping::RoundedNormalIntegerFactor, "RoundedNormalIntegerFactor">;
using Countdown = WrappedChip<mapping::Countdown, "Countdown">;
using Metronom = WrappedChip<mapping::Metronom, "Metronom">;
using JogHandlerTick = WrappedChip<midi::JogHandlerTick, "JogHandlerTick">;
using JogHandlerPosition = WrappedChip<midi::JogHandlerPosition, "JogHandlerPosition">;
using JogHandlerSpeed = WrappedChip<midi::JogHandlerSpeed, "JogHandlerSpeed">;
using MidiEventQueue = WrappedChip<midi::MidiEventQueue, "MidiEventQueue">;
using MappingTestChip = WrappedChip<mapping::TestChip, "MappingTestChip">;
using MappedTestChip = WrappedChip<mapped::TestChip, "MappedTestChip">;
using GateCommand = WrappedChip<mapping::Gate<control::ControlCommandPin>, "GateCommand">;
using GateDoubleValue = WrappedChip<mapping::Gate<mapping::DoublePin>, "GateDoubleValue">;
using IntegerAccumulatorGate = WrappedChip<mapping::IntegerAccumulatorGate, "IntegerAccumulatorGate">;
using GateLogicValue = WrappedChip<mapping::Gate<mapping::LogicPin>, "GateLogicValue">;
using GateIntegerValue = WrappedChip<mapping::Gate<mapping::IntPin>, "GateIntegerValue">;
using SwitchLogic = WrappedChip<mapping::Switch<mapping::LogicPin>, "SwitchLogic">;
using SwitchTrigger = WrappedChip<mapping::Switch<mapping::TriggerPin>, "SwitchTrigger">;
using SwitchInvLogic = WrappedChip<mapping::SwitchInv<mapping::LogicPin>, "SwitchInvLogic">;
using SwitchInvTrigger = WrappedChip<mapping::SwitchInv<mapping::TriggerPin>, "SwitchInvTrigger">;
using SwitchCommand = WrappedChip<mapping::Switch<control::ControlCommandPin>, "SwitchCommand">;
using SyncedInputsSwitchCommand = WrappedChip<mapping::SyncedInputsSwitch<control::ControlCommandPin>, "SyncedInputsSwitchCommand">;
using SwitchInteger = WrappedChip<mapping::Switch<mapping::IntPin>, "SwitchInteger">;
using IntegerAbs = WrappedChip<mapping::IntegerAbs, "IntegerAbs">;
using IntegerDifferenciation = WrappedChip<mapping::IntegerDifferenciation, "IntegerDifferenciation">;
using MidiValueWrappingDifferenciation = WrappedChip<mapping::MidiValueWrappingDifferenciation, "MidiValueWrappingDifferenciation">;
using HiResMidiValueWrappingDifferenciation = WrappedChip<mapping::HiResMidiValueWrappingDifferenciation, "HiResMidiValueWrappingDifferenciation">;
using RoundDoubleToInteger = WrappedChip<mapping::RoundDoubleToInteger, "RoundDoubleToInteger">;
using IntegerSign = WrappedChip<mapping::IntegerSign, "IntegerSign">;
using CommandViewer = WindowedChip<CommandViewerChip, "CommandViewer">;
using NormalHistory = WindowedChip<NormalHistoryChip, "NormalHistory">;
using MidiIOSelector = WindowedChip<MidiIOSelectorChip, "MidiIOSelector">;

} // namespace mapped
