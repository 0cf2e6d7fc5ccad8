#pragma once

#include "base/core/Notifier.h"
#include "base/core/Ref.h"
#include "base/core/RefCounted.h"
#include "fx/fx/Tweak.h"
#include "fx/fx/TweakCombinator.h"

namespace fx
{

class Tweakable;

/** Told when a tweakable's values change. Called on the thread that changed them (the message
    thread in this program). */
class TweakableListener
{
public:
    virtual void tweakableChanged (Tweakable* source) = 0;
    /** The source is being destroyed. */
    virtual void tweakableDeleted (Tweakable* source) {}

protected:
    ~TweakableListener() = default;
};

/** An object that exposes adjustable quantities (tweaks) by index, describes each, and tells its
    listeners after a value changed. Message thread, unless a class says otherwise. */
class Tweakable : public core::Notifier<Tweakable, TweakableListener>, public core::RefCounted
{
public:
    /** Tells the listeners that this object goes away. */
    ~Tweakable() override;

    virtual int getNumTweaks() const = 0;
    /** The invalid description for an index out of range. */
    virtual const TweakInfo& getTweakInfo (int index) const = 0;
    /** The live value object; callers may change it and hand it back to setTweak. */
    virtual const Tweak& getTweak (int index) const = 0;
    /** Implementations accept their own value object and end by notifying. */
    virtual void setTweak (int index, const Tweak& value) = 0;
    /** "true"/"false" for booleans, three decimals for numbers, empty otherwise. */
    virtual juce::String getTweakText (int index, int valueIndex) const;

    /** How the contributions of several modulation sources to one tweak become its value: by
        default the first contribution alone (FakeTweakCombinator). */
    virtual core::Ref<TweakCombinator> createCombinator (int index);

    void notifyChanged();
    /** The lowest index with exactly that name, -1 when none. */
    int findTweakIndex (const juce::String& name) const;
    /** Sets every tweak of exactly that name. */
    void setTweaksNamed (const juce::String& name, const Tweak& value);

    /** Name "", kind -1, what lists answer for an index out of range. */
    static const TweakInfo& getInvalidInfo();
    /** One value 0.0 that no setter changes. */
    static const Tweak& getInvalidTweak();
};

} // namespace fx
