#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** Reading the arguments of a skin script function the way JavaScript would coerce them. Missing
    arguments read as undefined; undefined arrives as juce::var::undefined(), null as a void var.
    No reader throws: a wrong type is coerced. Script thread. */
namespace script_arguments
{

/** The argument, or undefined when the call has fewer. */
juce::var argument (const juce::Array<juce::var>& arguments, int index);

/** Undefined, passed as such or not passed at all. */
bool isAbsent (const juce::Array<juce::var>& arguments, int index);

/** JavaScript's text form: "undefined", "null", "true", "12", "2.5", arrays joined by ",",
    objects "[object Object]". */
juce::String toText (const juce::var& value);
juce::String text (const juce::Array<juce::var>& arguments, int index);

/** JavaScript's ToNumber: NaN for undefined and texts that are no number, 0 for null and "". */
double toNumber (const juce::var& value);
double number (const juce::Array<juce::var>& arguments, int index);

/** JavaScript's ToInt32: truncated toward zero, modulo 2^32; NaN and infinities give 0. */
int toInt32 (const juce::var& value);
int int32 (const juce::Array<juce::var>& arguments, int index);

/** JavaScript's truthiness. */
bool toFlag (const juce::var& value);
bool flag (const juce::Array<juce::var>& arguments, int index);

/** One id text, or each element's text of an array, in index order. */
juce::StringArray textList (const juce::Array<juce::var>& arguments, int index);

} // namespace script_arguments
} // namespace maquillage
