#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"

#include <memory>

namespace maquillage
{

/** Makes the widgets of one element tag. Message thread only. */
class ComponentPlugin
{
public:
    virtual ~ComponentPlugin() = default;

    /** A new widget; the caller owns it. */
    virtual std::unique_ptr<juce::Component> createComponent() const = 0;

    virtual juce::String getTagName() const = 0;
};

/** The plug-in of widget class T. It keeps one prototype of T, which answers the tag: the
    behaviour's tag, or the component name of a widget that is no behaviour. */
template <typename T>
class ComponentPluginImplementation : public ComponentPlugin
{
public:
    std::unique_ptr<juce::Component> createComponent() const override { return std::make_unique<T>(); }

    juce::String getTagName() const override
    {
        if (auto* behaviour = ComponentAdditionalBehaviour::of (prototype.get()))
            return behaviour->getTagName();

        return prototype->getName();
    }

private:
    std::unique_ptr<T> prototype = std::make_unique<T>();
};

} // namespace maquillage
