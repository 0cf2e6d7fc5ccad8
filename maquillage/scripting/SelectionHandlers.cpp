/*
 * Routes selection changes of data sources to script handlers by URI. One map holds the handlers,
 * another a single listener for each URI that has some, and add and remove keep the two in step. A
 * change enters at the listener, which adds its own URI and the first selected index, and the
 * owner then hands each handler of that URI to the caller.
 */
#include "maquillage/scripting/SelectionHandlers.h"

#include "maquillage/scripting/DataSourceRegistry.h"

namespace maquillage
{

/** Listens to one URI's source; the source pointer follows hand-overs and deletion. */
class SelectionHandlers::SourceListener : public DataSourceListener
{
public:
    SourceListener (SelectionHandlers& o, const juce::String& u) : owner (o), uri (u)
    {
        DataSourceRegistry::getInstance().getDataSource (uri)->addListener (this, true);
    }

    // The source may be gone before the listener; then there is nothing to detach from.
    ~SourceListener() override
    {
        if (auto* source = getSource())
            source->removeListener (this);
    }

    void selectionChanged (DataSourceBase* source) override
    {
        owner.selectionChanged (uri, source->getFirstSelectedIndex());
    }

private:
    SelectionHandlers& owner;
    const juce::String uri;
};

SelectionHandlers::SelectionHandlers (Caller c) : caller (std::move (c))
{
}

SelectionHandlers::~SelectionHandlers() = default;

void SelectionHandlers::add (const juce::String& uri, const juce::String& handler)
{
    // A multimap inserts equal keys after the existing ones, which gives the calls their
    // registration order.
    handlers.emplace (uri, handler);

    if (listeners.find (uri) == listeners.end())
        listeners.emplace (uri, std::make_unique<SourceListener> (*this, uri));
}

void SelectionHandlers::remove (const juce::String& uri, const juce::String& handler)
{
    auto [first, last] = handlers.equal_range (uri);

    // Erasing returns the next entry and leaves last valid, so repeated pairs all go in one walk.
    while (first != last)
        first = first->second == handler ? handlers.erase (first) : std::next (first);

    if (handlers.count (uri) == 0)
        listeners.erase (uri);
}

void SelectionHandlers::clear()
{
    handlers.clear();
    listeners.clear();
}

void SelectionHandlers::selectionChanged (const juce::String& uri, int selectedIndex)
{
    // A handler's call is queued, never run here: the registry cannot change during this walk.
    auto [first, last] = handlers.equal_range (uri);

    for (; first != last; ++first)
        caller (first->second, uri, selectedIndex);
}

} // namespace maquillage
