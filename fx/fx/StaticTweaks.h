#pragma once

#include "fx/fx/Tweakable.h"

#include <array>

namespace fx
{

/** The tweaks of a fixed set of child tweakables, child after child, under their own names; it
    listens to the children and announces their changes as its own. Children outlive the list
    (null children hold no tweaks). Message thread. */
template <int N>
class StaticTweaks final : public Tweakable, private TweakableListener
{
public:
    StaticTweaks() = default;
    ~StaticTweaks() override { listenToChildren (false); }
    StaticTweaks (const StaticTweaks&) = delete;
    StaticTweaks& operator= (const StaticTweaks&) = delete;

    void setChildren (const std::array<Tweakable*, N>& newChildren)
    {
        listenToChildren (false);
        children = newChildren;
        listenToChildren (true);
    }

    int getNumTweaks() const override
    {
        int count = 0;
        for (auto* child : children)
            count += child != nullptr ? child->getNumTweaks() : 0;
        return count;
    }

    const TweakInfo& getTweakInfo (int index) const override
    {
        auto* child = findChild (index);
        return child != nullptr ? child->getTweakInfo (index) : getInvalidInfo();
    }

    const Tweak& getTweak (int index) const override
    {
        auto* child = findChild (index);
        return child != nullptr ? child->getTweak (index) : getInvalidTweak();
    }

    /** The child notifies, and the list passes that on. */
    void setTweak (int index, const Tweak& value) override
    {
        if (auto* child = findChild (index))
            child->setTweak (index, value);
    }

private:
    std::array<Tweakable*, N> children {};

    /** The child that holds the index, which becomes the child's own index. */
    Tweakable* findChild (int& index) const
    {
        if (index < 0)
            return nullptr;
        for (auto* child : children)
        {
            const auto count = child != nullptr ? child->getNumTweaks() : 0;
            if (index < count)
                return child;
            index -= count;
        }
        return nullptr;
    }

    void listenToChildren (bool listen)
    {
        for (auto* child : children)
            if (child != nullptr)
            {
                if (listen)
                    child->addListener (this);
                else
                    child->removeListener (this);
            }
    }

    void tweakableChanged (Tweakable*) override { notifyChanged(); }
};

} // namespace fx
