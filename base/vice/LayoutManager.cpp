/*
 * Keeps an ordered list of components, nested layouts and spaces, and turns an area into one
 * rectangle for each of them. Every add and insert call ends in insertItem, which decides whether
 * the item is fixed or flexible. The two row and column algorithms walk the list in order and hand
 * each rectangle to place, which stores it and passes it on; the getItemBounds lookups read only
 * what was stored there. Nested layouts are owned by the list, while components are only pointed
 * to and are deleted by deleteAllItems alone.
 */
#include "base/vice/LayoutManager.h"

#include <algorithm>

namespace vice
{

LayoutManager::~LayoutManager()
{
    clear();
}

void LayoutManager::addComponent (juce::Component* component, int size)
{
    insertComponent (component, getNumItems(), size);
}

void LayoutManager::addLayout (std::unique_ptr<LayoutManager> nested, int size)
{
    insertLayout (std::move (nested), getNumItems(), size);
}

void LayoutManager::addSpace (int spaceId, int size)
{
    insertSpace (spaceId, getNumItems(), size);
}

void LayoutManager::insertComponent (juce::Component* component, int index, int size)
{
    Item item;
    item.kind = Kind::component;
    item.component = component;
    insertItem (std::move (item), index, size);
}

void LayoutManager::insertLayout (std::unique_ptr<LayoutManager> nested, int index, int size)
{
    Item item;
    item.kind = Kind::nestedLayout;
    item.nested = std::move (nested);
    insertItem (std::move (item), index, size);
}

void LayoutManager::insertSpace (int spaceId, int index, int size)
{
    Item item;
    item.kind = Kind::space;
    item.spaceId = spaceId;
    insertItem (std::move (item), index, size);
}

void LayoutManager::insertItem (Item item, int index, int size)
{
    item.size = size;
    // Only -1 means flexible, so a size of 0 gives a fixed item that takes no length but still has
    // its gaps.
    item.fixed = size != -1;
    // With three items, an index of 9 becomes 3 and appends, and -2 becomes 0 and puts the item
    // first.
    index = juce::jlimit (0, getNumItems(), index);
    items.insert (items.begin() + index, std::move (item));
}

void LayoutManager::removeComponent (juce::Component* component)
{
    auto found = std::find_if (items.begin(), items.end(), [component] (const Item& item)
                               { return item.kind == Kind::component && item.component == component; });
    if (found != items.end())
        items.erase (found);
}

std::unique_ptr<LayoutManager> LayoutManager::removeLayout (LayoutManager* nested)
{
    auto found = std::find_if (items.begin(), items.end(), [nested] (const Item& item)
                               { return item.kind == Kind::nestedLayout && item.nested.get() == nested; });
    if (found == items.end())
        return {};

    // Ownership has to leave the item before the erase, which would otherwise delete the layout
    // the caller is to receive.
    auto handedBack = std::move (found->nested);
    items.erase (found);
    return handedBack;
}

void LayoutManager::removeSpace (int spaceId)
{
    // The kind is tested too because items of the other kinds keep a spaceId of 0 and would match
    // a search for space 0.
    auto found = std::find_if (items.begin(), items.end(), [spaceId] (const Item& item)
                               { return item.kind == Kind::space && item.spaceId == spaceId; });
    if (found != items.end())
        items.erase (found);
}

void LayoutManager::clear()
{
    items.clear();
}

void LayoutManager::deleteAllItems()
{
    // Taken out first: a component's destructor may call back into this manager.
    auto old = std::move (items);
    items.clear();

    for (auto& item : old)
    {
        // The components inside have to be deleted through this call, since a layout's own
        // destructor leaves them alone. The nested layout object itself goes when the old list is
        // destroyed on return.
        if (item.nested != nullptr)
            item.nested->deleteAllItems();

        if (item.kind == Kind::component)
            delete item.component;
    }
}

// Moves nothing by itself: the new values show in getMinimumSize at once and in the items' bounds
// at the next layout.
void LayoutManager::setMargins (int horizontal, int vertical)
{
    horizontalMargin = horizontal;
    verticalMargin = vertical;
}

void LayoutManager::setGaps (int horizontal, int vertical)
{
    horizontalGap = horizontal;
    verticalGap = vertical;
}

// The result points into the vector of the manager that holds the item, so it is good only until
// that list changes; the callers copy the bounds out straight away.
template <typename Matches>
const LayoutManager::Item* LayoutManager::findItem (Matches matches, bool searchNested) const
{
    for (auto& item : items)
        if (matches (item))
            return &item;

    // A second loop, so that a match among this manager's own items wins over one inside a nested
    // layout that comes earlier in the list.
    if (searchNested)
        for (auto& item : items)
            if (item.nested != nullptr)
                if (auto* found = item.nested->findItem (matches, true))
                    return found;

    return nullptr;
}

juce::Rectangle<int> LayoutManager::getItemBounds (const juce::Component* component, bool searchNested) const
{
    auto* found = findItem ([component] (const Item& item)
                            { return item.kind == Kind::component && item.component == component; },
                            searchNested);
    return found != nullptr ? found->bounds : juce::Rectangle<int>();
}

juce::Rectangle<int> LayoutManager::getItemBounds (const LayoutManager* nested, bool searchNested) const
{
    auto* found = findItem ([nested] (const Item& item)
                            { return item.kind == Kind::nestedLayout && item.nested.get() == nested; },
                            searchNested);
    return found != nullptr ? found->bounds : juce::Rectangle<int>();
}

juce::Rectangle<int> LayoutManager::getItemBounds (SpaceId space, bool searchNested) const
{
    auto* found = findItem ([space] (const Item& item)
                            { return item.kind == Kind::space && item.spaceId == space.id; },
                            searchNested);
    return found != nullptr ? found->bounds : juce::Rectangle<int>();
}

juce::Rectangle<int> LayoutManager::getItemBoundsAt (int index) const
{
    return juce::isPositiveAndBelow (index, getNumItems()) ? items[(size_t) index].bounds
                                                           : juce::Rectangle<int>();
}

int LayoutManager::getNumFlexibleItems() const noexcept
{
    return (int) std::count_if (items.begin(), items.end(), [] (const Item& item) { return ! item.fixed; });
}

// Flexible items add no length of their own, but the gaps beside them count.
int LayoutManager::getMinimumSize (Axis axis) const noexcept
{
    auto total = 2 * margin (axis);

    for (auto& item : items)
        if (item.fixed)
            total += item.size;

    // Without this test an empty list would subtract one gap.
    if (items.size() >= 2)
        total += gap (axis) * (getNumItems() - 1);

    return total;
}

void LayoutManager::getMinimumSize (int& width, int& height) const noexcept
{
    width = getMinimumSize (Axis::horizontal);
    height = getMinimumSize (Axis::vertical);
}

// Nested layouts get the rectangle unshifted, so bounds at every depth share the coordinates of
// the outermost area. A space has nothing to pass on and just keeps its bounds for lookups.
void LayoutManager::place (Item& item, juce::Rectangle<int> bounds)
{
    item.bounds = bounds;

    if (item.kind == Kind::nestedLayout && item.nested != nullptr)
        item.nested->layout (bounds);
    else if (item.kind == Kind::component && item.component != nullptr)
        item.component->setBounds (bounds);
}

void LayoutManager::layoutInLine (juce::Rectangle<int> area, Axis axis)
{
    const auto vertical = axis == Axis::vertical;
    const auto cross = vertical ? Axis::horizontal : Axis::vertical;
    const auto length = vertical ? area.getHeight() : area.getWidth();
    const auto crossStart = (vertical ? area.getX() : area.getY()) + margin (cross);
    const auto crossLength = (vertical ? area.getWidth() : area.getHeight()) - 2 * margin (cross);

    // For a length of 111, margins of 5, gaps of 10, one fixed item of 20 and two flexible ones,
    // the minimum is 10 + 20 + 20 = 50. That leaves 61, so share is 30 and extra is 1: the
    // flexible items get 31 and 30, and the last one ends at 106, just before the margin.
    const auto free = length - getMinimumSize (axis);
    const auto flexible = getNumFlexibleItems();
    // With no flexible item there is nothing to divide by, and the free length stays empty after
    // the last item.
    const auto share = flexible > 0 ? free / flexible : 0;
    auto extra = free - flexible * share;
    auto position = (vertical ? area.getY() : area.getX()) + margin (axis);

    for (auto& item : items)
    {
        auto size = item.size;

        // The countdown runs for flexible items only, so fixed ones ahead of them don't use up the
        // spare pixels.
        if (! item.fixed)
            size = share + (extra-- > 0 ? 1 : 0);

        place (item, vertical ? juce::Rectangle<int> (crossStart, position, crossLength, size)
                              : juce::Rectangle<int> (position, crossStart, size, crossLength));
        position += size + gap (axis);
    }
}

void LayoutManager::layoutCentredRow (juce::Rectangle<int> area)
{
    // The minimum already holds both margins, so half of the rest goes outside them. A width of
    // 200 with margins of 10, a gap of 10 and items of 40 and 50 needs 120; the row starts at 40 +
    // 10 = 50 and ends at 150. Dividing by 2.0 and flooring rounds down even when the row is too
    // wide: -5 gives -3, where integer division would give -2.
    auto x = area.getX() + horizontalMargin + (int) std::floor ((area.getWidth() - getMinimumSize (Axis::horizontal)) / 2.0);
    const auto y = area.getY() + verticalMargin;
    const auto height = area.getHeight() - 2 * verticalMargin;

    for (auto& item : items)
    {
        place (item, { x, y, item.size, height });
        x += item.size + horizontalGap;
    }
}

} // namespace vice
