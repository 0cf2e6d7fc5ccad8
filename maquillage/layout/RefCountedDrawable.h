#pragma once

#include "base/core/RefCounted.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** A drawable shared by reference count, as the skin source's drawable cache hands them out. The
    count may change on any thread; the drawable is used on the message thread. */
class RefCountedDrawable : public core::RefCounted
{
public:
    explicit RefCountedDrawable (std::unique_ptr<juce::Drawable> newDrawable) : drawable (std::move (newDrawable)) {}

    /** The drawable, still owned by this object. */
    juce::Drawable* get() const noexcept { return drawable.get(); }

private:
    std::unique_ptr<juce::Drawable> drawable;
};

} // namespace maquillage
