#pragma once

#include "mapping/PinTexts.h"
#include "mapping/Value2Pin.h"
#include "mapping/ValuePin.h"

#include <cstdint>

namespace mapping
{

// The value pin kinds of the graphs. Pins of one kind feed only pins of the same kind.
using StringPin = ValuePin<juce::String, pin_texts::StringText>;
using LogicPin = ValuePin<bool, pin_texts::LogicText>;
using StringArrayPin = ValuePin<juce::StringArray, pin_texts::StringArrayText>;
/** Kept in single precision: a double stored is read back rounded to float. */
using NormalPin = ValuePin<float, pin_texts::NormalText>;
using PolarPin = ValuePin<double, pin_texts::PolarText>;
using UnsignedCharPin = ValuePin<std::uint8_t, pin_texts::IntegerText<std::uint8_t>>;
using UnsignedShortPin = ValuePin<std::uint16_t, pin_texts::IntegerText<std::uint16_t>>;
using IntPin = ValuePin<std::int32_t, pin_texts::IntegerText<std::int32_t>>;
using DoublePin = ValuePin<double, pin_texts::DecimalText>;

using UnsignedChar2Pin = Value2Pin<std::uint8_t, pin_texts::PairText<std::uint8_t, pin_texts::IntegerText<std::uint8_t>>>;
using UnsignedShort2Pin = Value2Pin<std::uint16_t, pin_texts::PairText<std::uint16_t, pin_texts::IntegerText<std::uint16_t>>>;
using Int2Pin = Value2Pin<std::int32_t, pin_texts::PairText<std::int32_t, pin_texts::IntegerText<std::int32_t>>>;
using Double2Pin = Value2Pin<double, pin_texts::PairText<double, pin_texts::DecimalText>>;

} // namespace mapping
