#pragma once

#include "mapping/mapped/Chip.h"

#include <algorithm>
#include <cstddef>

namespace mapped
{

/** A class name given as a template argument. */
template <std::size_t size>
struct ClassName
{
    constexpr ClassName (const char (&text)[size]) { std::copy_n (text, size, characters); }
    char characters[size];
};

/** The wrapper of one chip class under one class name. */
template <typename ChipClass, ClassName name>
class WrappedChip : public Chip
{
public:
    WrappedChip() : Chip (new ChipClass()) {}

    const juce::String& getClassName() const override
    {
        static const juce::String className (name.characters);
        return className;
    }

    Chip* clone() const override { return new WrappedChip(); }
};

} // namespace mapped
