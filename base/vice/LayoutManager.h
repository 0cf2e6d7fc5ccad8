#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vice
{

/** A row or column of items (components, nested layouts, named spaces) with margins and gaps.
    Items of fixed size get that size along the layout direction; the others share what is left.
    Editors and windows use the concrete kinds below instead of hand-written bounds arithmetic. */
class LayoutManager
{
public:
    enum class Axis { horizontal, vertical };

    /** Names the id of a space item in lookups, where a plain int would read as an index. */
    struct SpaceId { int id; };

    LayoutManager() = default;
    virtual ~LayoutManager();

    /** Places every item inside the area and records the rectangle each one got. */
    virtual void layout (juce::Rectangle<int> area) = 0;

    // A size of -1 makes the item flexible; any other size fixes it.
    void addComponent (juce::Component* component, int size = -1);
    void addLayout (std::unique_ptr<LayoutManager> nested, int size = -1);
    void addSpace (int spaceId, int size = -1);

    // Insert before the item at the index (clamped to the item count).
    void insertComponent (juce::Component* component, int index, int size = -1);
    void insertLayout (std::unique_ptr<LayoutManager> nested, int index, int size = -1);
    void insertSpace (int spaceId, int index, int size = -1);

    // Remove the first matching item. A removed nested layout goes back to the caller.
    void removeComponent (juce::Component* component);
    std::unique_ptr<LayoutManager> removeLayout (LayoutManager* nested);
    void removeSpace (int spaceId);

    /** Deletes the nested layouts and empties the list; components are left alone. */
    void clear();

    /** Deletes nested layouts (emptied the same way) and components alike, then empties the list. */
    void deleteAllItems();

    void setMargins (int horizontal, int vertical);
    void setGaps (int horizontal, int vertical);

    /** The rectangle the last layout gave the item, or an empty one when there is no such item.
        With searchNested, nested layouts are searched after this manager's own items, in item order. */
    juce::Rectangle<int> getItemBounds (const juce::Component* component, bool searchNested = false) const;
    juce::Rectangle<int> getItemBounds (const LayoutManager* nested, bool searchNested = false) const;
    juce::Rectangle<int> getItemBounds (SpaceId space, bool searchNested = false) const;
    juce::Rectangle<int> getItemBoundsAt (int index) const;

    int getNumItems() const noexcept { return (int) items.size(); }
    int getNumFlexibleItems() const noexcept;

    /** Twice the margin, the fixed sizes, and a gap between each two items along that axis. */
    int getMinimumSize (Axis axis) const noexcept;
    void getMinimumSize (int& width, int& height) const noexcept;

protected:
    /** The shared row or column algorithm: fixed items get their size, flexible ones share the rest,
        the first (rest mod count) of them one pixel more. */
    void layoutInLine (juce::Rectangle<int> area, Axis axis);

    /** A horizontally centred row of the items at their fixed sizes. */
    void layoutCentredRow (juce::Rectangle<int> area);

private:
    enum class Kind { nestedLayout = 0, component = 1, space = 2, none = 3 };

    struct Item
    {
        Kind kind = Kind::none;
        std::unique_ptr<LayoutManager> nested;
        juce::Component* component = nullptr;
        int spaceId = 0;
        bool fixed = false;
        int size = -1;
        juce::Rectangle<int> bounds;
    };

    template <typename Matches>
    const Item* findItem (Matches matches, bool searchNested) const;

    void insertItem (Item item, int index, int size);
    void place (Item& item, juce::Rectangle<int> bounds);
    int margin (Axis axis) const noexcept { return axis == Axis::horizontal ? horizontalMargin : verticalMargin; }
    int gap (Axis axis) const noexcept    { return axis == Axis::horizontal ? horizontalGap : verticalGap; }

    int horizontalMargin = 0, verticalMargin = 0, horizontalGap = 0, verticalGap = 0;
    std::vector<Item> items;

    JUCE_LEAK_DETECTOR (LayoutManager)
};

} // namespace vice
