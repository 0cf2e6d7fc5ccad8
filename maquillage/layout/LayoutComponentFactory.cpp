/*
 * Builds the layout component of a skin element in three steps: it chooses a widget, lets the
 * widget's additional behaviour initialise it, then wraps it with an ownership flag that follows
 * from where the widget came. The widget comes from the first plug-in whose tag matches, from a
 * component the application registered, or from the block fallback for a body. Widgets made here
 * are watched through safe pointers that go null when they die, so destroyComponent can tell the
 * living from the dead. The plug-ins and those watchers share one non-recursive mutex; the
 * external components are used without it.
 */
#include "maquillage/layout/LayoutComponentFactory.h"

#include "maquillage/layout/LayoutComponentThatIsDragAndDropContainer.h"
#include "maquillage/layout/StylableEmptyComponent.h"
#include "maquillage/layout/StylableGenericComponent.h"

namespace maquillage
{

namespace
{

// A function-local static is built on the first call, so an installer registered during the static
// initialisation of another source file already finds the list.
std::vector<void (*) (LayoutComponentFactory&)>& pluginInstallers()
{
    static std::vector<void (*) (LayoutComponentFactory&)> installers;
    return installers;
}

} // namespace

LayoutComponentFactory::LayoutComponentFactory()
{
    addPlugin (std::make_unique<ComponentPluginImplementation<StylableEmptyComponent>>());
    addPlugin (std::make_unique<ComponentPluginImplementation<StylableGenericComponent>>());

    // Running last keeps the built-in kinds in front, where the look-up meets them before a
    // duplicate tag. An installer must not register another one from here, since growing the
    // vector would invalidate this loop's iterators. One registered later reaches only the
    // factories built afterwards.
    for (auto* installer : pluginInstallers())
        installer (*this);
}

void LayoutComponentFactory::addPluginInstaller (void (*installer) (LayoutComponentFactory&))
{
    auto& installers = pluginInstallers();

    if (std::find (installers.begin(), installers.end(), installer) == installers.end())
        installers.push_back (installer);
}

void LayoutComponentFactory::addPlugin (std::unique_ptr<ComponentPlugin> plugin)
{
    const std::scoped_lock guard (lock);
    plugins.push_back (std::move (plugin));
}

// The caller must hold the lock; taking it again here would deadlock.
void LayoutComponentFactory::forgetDeadComponents()
{
    std::erase_if (createdComponents, [] (const auto& created) { return created == nullptr; });
}

juce::Component* LayoutComponentFactory::createComponent (const juce::String& tag)
{
    const std::scoped_lock guard (lock);

    for (const auto& plugin : plugins)
    {
        if (plugin->getTagName() != tag)
            continue;

        // Widgets die with their layout components: the list holds watchers, pruned as it grows.
        if (createdComponents.size() >= pruneThreshold)
        {
            forgetDeadComponents();
            // Doubling keeps the sweeps rare: with 50 survivors the next one waits for 100
            // entries, with 10 it waits for the minimum of 64.
            pruneThreshold = juce::jmax (minimumPruneThreshold, 2 * createdComponents.size());
        }

        // This runs under the lock, so a plug-in must not call back into the factory while it
        // creates. The raw pointer leaves ownership to the caller.
        auto* widget = plugin->createComponent().release();
        createdComponents.emplace_back (widget);
        return widget;
    }

    return nullptr;
}

std::unique_ptr<LayoutComponent> LayoutComponentFactory::createLayoutComponent (juce::String tag, juce::String id, juce::String text,
                                                                                const LayoutComponentStyle& style,
                                                                                SkinSource* skinSource,
                                                                                GuiActionManager* actionManager,
                                                                                const juce::XmlElement* element)
{
    if (style.debug.getValue())
        tag = "debug-" + tag;

    juce::Component* widget = nullptr;
    bool ownsWidget = true;
    bool externalIdTaken = false;
    bool isBody = false;

    // A registered id decides the outcome even when its component is already placed or dead: the
    // tag is not looked up then, and only a body still gets a widget below.
    if (const auto external = externalComponents.find (id); external != externalComponents.end())
    {
        if (! external->second.used && external->second.component != nullptr)
        {
            widget = external->second.component.getComponent();
            external->second.used = true;
            ownsWidget = false;
        }
        else
        {
            // A placeholder that a switch may later hand the application's widget to: never its owner.
            externalIdTaken = true;
            ownsWidget = false;
        }
    }
    else if (tag.isNotEmpty())
    {
        widget = createComponent (tag);
    }

    // A plug-in registered for the body tag would have filled the widget already, and its widget
    // then gets a plain layout component instead of the container.
    if (widget == nullptr && (tag == "body" || tag == "debug-body"))
    {
        isBody = true;
        ownsWidget = true;
        widget = createComponent ("block");
    }

    if (widget == nullptr && ! externalIdTaken)
        return nullptr;

    if (widget != nullptr)
        widget->setName (id);

    auto interceptsClicks = true;

    if (auto* behaviour = ComponentAdditionalBehaviour::of (widget))
    {
        behaviour->initialise (style, text, skinSource, actionManager, element);
        interceptsClicks = behaviour->interceptsMouseClicks();
    }

    // A style that sets this explicitly overrules the widget's own behaviour.
    if (style.forceHandleMouseEvents.isSet())
        interceptsClicks = style.forceHandleMouseEvents.getValue();

    std::unique_ptr<LayoutComponent> layoutComponent;

    if (isBody)
        layoutComponent = std::make_unique<LayoutComponentThatIsDragAndDropContainer> (widget, &style, skinSource, ownsWidget);
    else
        layoutComponent = std::make_unique<LayoutComponent> (widget, &style, skinSource, ownsWidget);

    layoutComponent->text = text;
    layoutComponent->setHandlesMouseEvents (interceptsClicks);
    return layoutComponent;
}

void LayoutComponentFactory::registerExternalComponent (juce::Component* component, const juce::String& name)
{
    externalComponents.try_emplace (name, ExternalComponentEntry { component, false });
}

void LayoutComponentFactory::resetExternalComponents()
{
    for (auto& [name, entry] : externalComponents)
        entry.used = false;
}

void LayoutComponentFactory::destroyComponent (juce::Component* component)
{
    const std::scoped_lock guard (lock);

    const auto found = std::find_if (createdComponents.begin(), createdComponents.end(),
                                     [component] (const auto& created) { return created == component; });

    if (found == createdComponents.end())
        return;

    // The entry goes first, then the widget, both with the lock held: a widget destructor that
    // called a locking method of this factory would deadlock.
    createdComponents.erase (found);
    delete component;
}

int LayoutComponentFactory::getNumPlugins() const
{
    const std::scoped_lock guard (lock);
    return (int) plugins.size();
}

juce::String LayoutComponentFactory::getPluginTagName (int index) const
{
    const std::scoped_lock guard (lock);
    return juce::isPositiveAndBelow (index, (int) plugins.size()) ? plugins[(size_t) index]->getTagName() : juce::String();
}

} // namespace maquillage
