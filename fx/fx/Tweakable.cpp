#include "fx/fx/Tweakable.h"

#include "fx/fx/FakeTweakCombinator.h"

namespace fx
{

namespace tweakable
{
using Changed = core::NullaryNotification<Tweakable, TweakableListener, &TweakableListener::tweakableChanged>;
using Deleted = core::NullaryNotification<Tweakable, TweakableListener, &TweakableListener::tweakableDeleted>;

class InvalidTweak final : public Tweak
{
public:
    int getNumValues() const noexcept override { return 1; }
    double getValue (int) const noexcept override { return 0.0; }
    Tweak& setValue (double, int) noexcept override { return *this; }
};
} // namespace tweakable

Tweakable::~Tweakable()
{
    // The derived part is already destroyed here. A listener may use the pointer to recognise the
    // source, but must not call its pure virtual methods, such as getNumTweaks.
    tweakable::Deleted deleted;
    notify (this, deleted);
}

juce::String Tweakable::getTweakText (int index, int valueIndex) const
{
    const auto& info = getTweakInfo (index);
    const auto& tweak = getTweak (index);
    if (info.kind == TweakInfo::boolean)
        return tweak.getBool (valueIndex) ? "true" : "false";
    if (info.kind == TweakInfo::real || info.kind == TweakInfo::bipolar)
        return juce::String (tweak.getValue (valueIndex), 3);
    return {};
}

void Tweakable::notifyChanged()
{
    tweakable::Changed changed;
    notify (this, changed);
}

int Tweakable::findTweakIndex (const juce::String& name) const
{
    for (int i = 0; i < getNumTweaks(); ++i)
        if (getTweakInfo (i).name == name)
            return i;
    return -1;
}

void Tweakable::setTweaksNamed (const juce::String& name, const Tweak& value)
{
    // Goes on after a match, unlike findTweakIndex, so duplicates are all set, with one setTweak
    // call each.
    for (int i = 0; i < getNumTweaks(); ++i)
        if (getTweakInfo (i).name == name)
            setTweak (i, value);
}

core::Ref<TweakCombinator> Tweakable::createCombinator (int)
{
    return core::Ref<TweakCombinator> (new FakeTweakCombinator());
}

const TweakInfo& Tweakable::getInvalidInfo()
{
    // Built on first use and kept until the program ends, so the returned reference does not
    // dangle.
    static const TweakInfo invalid;
    return invalid;
}

const Tweak& Tweakable::getInvalidTweak()
{
    static const tweakable::InvalidTweak invalid;
    return invalid;
}

} // namespace fx
