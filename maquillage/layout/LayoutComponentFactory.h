#pragma once

#include "maquillage/layout/ComponentPlugin.h"
#include "maquillage/layout/LayoutComponent.h"

#include <map>
#include <mutex>
#include <vector>

namespace maquillage
{

/** Makes the widget of each skin element from its tag, through one plug-in per widget kind (the
    first registered for a tag wins), and wraps it in a layout component. Applications place their
    own components by id instead. Message thread only; the plug-in list is also guarded for the
    look-ups of other threads. */
class LayoutComponentFactory
{
public:
    /** Registers the built-in widget kinds. */
    LayoutComponentFactory();

    /** The widget kinds of higher subsystems, which this one cannot name: every installer given
        here adds its plug-ins in each factory's constructor, after the built-in kinds. Message
        thread, at start-up; an installer already there is not added again. */
    static void addPluginInstaller (void (*installer) (LayoutComponentFactory&));

    /** Appends a plug-in after those already there, so it never overrides a registered tag. */
    void addPlugin (std::unique_ptr<ComponentPlugin> plugin);

    /** A new widget of the first plug-in with the tag (exact case); null when none has it. The
        factory remembers it until it dies, for destroyComponent. */
    juce::Component* createComponent (const juce::String& tag);

    /** The layout component of one element, or null when no widget can be made for the tag. A
        "debug" style asks for the "debug-" kind of the tag; an id registered as an external
        component places that component instead, once per skin load; "body" makes a block inside
        the drag-and-drop container. */
    std::unique_ptr<LayoutComponent> createLayoutComponent (juce::String tag, juce::String id, juce::String text,
                                                            const LayoutComponentStyle& style, SkinSource* skinSource,
                                                            GuiActionManager* actionManager, const juce::XmlElement* element);

    /** The first component registered under a name stays; the factory does not own it. */
    void registerExternalComponent (juce::Component* component, const juce::String& name);

    /** Makes every external component placeable again (before a reload). */
    void resetExternalComponents();

    /** Deletes a widget this factory made, when it is still alive; nothing otherwise. */
    void destroyComponent (juce::Component* component);

    int getNumPlugins() const;

    /** Empty outside the list. */
    juce::String getPluginTagName (int index) const;

private:
    struct ExternalComponentEntry
    {
        juce::Component::SafePointer<juce::Component> component;
        bool used = false;
    };

    void forgetDeadComponents();

    mutable std::mutex lock;
    static constexpr size_t minimumPruneThreshold = 64;

    std::vector<juce::Component::SafePointer<juce::Component>> createdComponents;
    size_t pruneThreshold = minimumPruneThreshold;
    std::vector<std::unique_ptr<ComponentPlugin>> plugins;
    std::map<juce::String, ExternalComponentEntry> externalComponents;
};

} // namespace maquillage
