/*
 * Polls the mouse from a timer to find the learnable component it rests on, and paints the dimmed
 * skin with its outlines, grid and current target. Each poll works in two stages: what lies under
 * a moved mouse becomes the candidates with a time stamp, and candidates that stay the same for
 * more than settleMs become the shown ones, which is when learning is told. The layer shares the
 * root's size and origin, so rectangles in root coordinates are drawn as they are. Hiding the
 * layer stops the timer and forgets both stages.
 */
#include "mapping/learning/ControlLearningLayer.h"

#include "control/ControlCenter.h"
#include "control/ControlDescription.h"
#include "mapping/learning/ControlLearning.h"
#include "maquillage/layout/LayoutManager.h"

namespace mapping
{

namespace learning_layer
{
    const juce::Colour dim (juce::Colour (2, 117, 234).withAlpha (0.5f));
    const juce::Colour line (juce::Colour (104, 172, 245).withAlpha (0.8f));
    const juce::Colour text (juce::Colours::white);
    constexpr int textGap = 10;
} // namespace learning_layer

// The same id is in both lists: the component is not learnt, yet it is left undimmed and still
// gets mouse events during a run.
const juce::StringArray ControlLearningLayer::excludedIds { "commandLearning" };
const juce::StringArray ControlLearningLayer::keptIds { "commandLearning" };

ControlLearningLayer::ControlLearningLayer (ControlLearning& owner, maquillage::LayoutManager& manager, Clock clock)
    : learning (owner), layoutManager (manager), now (std::move (clock))
{
    setName ("ControlLearningLayer");
    setComponentID ("ControlLearningLayer");
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);
    setAlwaysOnTop (true);
    setVisible (false);
}

ControlLearningLayer::~ControlLearningLayer()
{
    attachTo (nullptr);
}

void ControlLearningLayer::attachTo (maquillage::LayoutComponent* newRoot)
{
    if (root != nullptr)
        root->removeComponentListener (this);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    root = newRoot;

    if (root == nullptr)
        return;

    // Over the root, as its sibling where it has a parent: a root that owns its children deletes
    // them with itself, and the layer is this object's owner's.
    auto* host = root->getParentComponent() != nullptr ? root->getParentComponent() : root.getComponent();
    // The visible flag is left alone, so a layer on show stays on show over a new root.
    host->addChildComponent (this);
    root->addComponentListener (this);
    followRoot();
}

// As a sibling the layer takes the root's bounds in their common parent, as a child the root's own
// area from the origin. A root of 800 by 600 at 10, 20 gives 10, 20, 800, 600 or 0, 0, 800, 600;
// in both cases the layer's coordinates match the root's.
void ControlLearningLayer::followRoot()
{
    if (root != nullptr)
        setBounds (getParentComponent() == root.getComponent() ? root->getLocalBounds() : root->getBounds());
}

void ControlLearningLayer::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == root.getComponent())
        followRoot();
}

void ControlLearningLayer::visibilityChanged()
{
    if (isVisible())
    {
        toFront (false);
        startTimer (0, pollIntervalMs);
        return;
    }

    stopTimer (0);
    candidateRectangles.clear();
    candidateAddresses.clear();
    shownRectangles.clear();
    shownAddresses.clear();
    // Forgets the position so that the first poll after the next showing looks under a mouse that
    // has not moved since.
    lastMouse = { -1.0f, -1.0f };
}

void ControlLearningLayer::timerCallback (int timerId)
{
    if (timerId == 0)
        poll();
}

// The flag lasts until a poll finds a mouse over the skin; it is not used up while the mouse is
// elsewhere.
void ControlLearningLayer::forceRefresh()
{
    force = true;

    // Learning asks for a fresh poll from inside one: the flag is enough then.
    if (! polling)
        poll();
}

void ControlLearningLayer::poll()
{
    const juce::ScopedValueSetter<bool> inPoll (polling, true);
    juce::Array<juce::Rectangle<int>> rectangles;
    juce::StringArray addresses;

    // A mouse that has not moved keeps the candidates, and so their age.
    if (gatherUnderMouse (rectangles, addresses))
    {
        gatherKept (rectangles);

        // Comparing the areas lets the mouse wander within one component without restarting its
        // age.
        if (rectangles != candidateRectangles)
        {
            candidateRectangles = rectangles;
            candidateAddresses = addresses;
            candidateTime = now();
        }
    }

    // With ticks exactly 500 ms apart, candidates found at 0 are still too young at 1000 and are
    // shown at 1500. The unsigned difference stays right when the counter wraps: 200 minus
    // 4294966996 gives 500.
    if (now() - candidateTime > settleMs && candidateAddresses != shownAddresses)
        showCandidates();

    if (statusText() != shownStatus)
    {
        shownStatus = statusText();
        repaint();
    }
}

// True with empty lists means that the mouse is on nothing to learn, which ends the run once
// settled. False, as when the mouse has left the skin, keeps the candidates as they are.
bool ControlLearningLayer::gatherUnderMouse (juce::Array<juce::Rectangle<int>>& rectangles, juce::StringArray& addresses)
{
    bool moved = false;

    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        const auto position = source.getScreenPosition();

        // A mouse over the skin (what it rests on is found below, by position).
        if (root == nullptr || ! root->isShowing() || ! root->getScreenBounds().contains (position.roundToInt())
            || (position == lastMouse && ! force))
            continue;

        auto* under = deepestAt (*root, root->getLocalPoint (nullptr, position.roundToInt()));

        force = false;
        lastMouse = position;
        moved = true;

        if (auto* found = findLearnable (under))
        {
            rectangles.add (relativeToRoot (*found));
            // The empty entry keeps areas and addresses in step, and makes showCandidates treat a
            // lone component marked not learnable as nothing to learn.
            addresses.add (found->learnable ? primaryAddress (*found) : juce::String());
            hint = found->mappingHint;
        }
    }

    return moved;
}

// Kept areas are added after those under the mouse and bring no address. With one target the areas
// are target, kept and the addresses just target, so equal indices still belong together.
void ControlLearningLayer::gatherKept (juce::Array<juce::Rectangle<int>>& rectangles) const
{
    for (const auto& id : keptIds)
        for (auto* kept : layoutManager.findComponents (id))
            if (kept != nullptr && root != nullptr && root->isParentOf (kept))
                rectangles.add (relativeToRoot (*kept));
}

void ControlLearningLayer::showCandidates()
{
    if (candidateAddresses.size() >= 2 || (candidateAddresses.size() == 1 && candidateAddresses[0].isNotEmpty()))
    {
        shownRectangles = candidateRectangles;
        shownAddresses = candidateAddresses;
        repaint();
        learning.learnTarget (shownAddresses[0], hint);
        return;
    }

    // Nothing to show; the addresses are kept so that the same place tells learning only once.
    shownRectangles.clear();
    shownAddresses = candidateAddresses;
    repaint();
    learning.learnTarget ({}, {});
}

// Empty outside a run; a request to move something until the controller has a capture; then the
// capture, with a second line if there are conflicts: A and B read Taken from "A", "B".
juce::String ControlLearningLayer::statusText() const
{
    auto* controller = learning.isLearning() ? learning.getSelectedController() : nullptr;

    if (controller == nullptr)
        return {};

    const auto capture = controller->describeCapture();

    if (capture.isEmpty())
        return juce::translate ("Move a control of") + " " + controller->getDeviceName() + "...";

    auto status = juce::translate ("Learnt") + juce::translate (":") + " " + capture;
    const auto conflicts = controller->getConflicts();

    if (! conflicts.isEmpty())
        status << "\n" << juce::translate ("Taken from") << " \"" << conflicts.joinIntoString ("\", \"") << "\"";

    return status;
}

// The learnable attribute is left to the callers to check. Text that cannot be read as an address
// still passes here, and learnTarget then finds no target for it.
bool ControlLearningLayer::isLearnable (const maquillage::LayoutComponent& component) const
{
    if (excludedIds.contains (component.getComponentID()) || excludedIds.contains (component.getId()))
        return false;

    const auto text = primaryAddress (component);
    control::ControlAddress address;

    // A run for the learn switch itself would bind the next key or note to leaving learning.
    return text.isNotEmpty()
           && ! (learning.findAddress (text, address) && address.getFamily() == control::FamilyIndex (ControlLearning::familyNumber));
}

juce::String ControlLearningLayer::primaryAddress (const maquillage::LayoutComponent& c)
{
    for (const auto* address : { &c.clickAddressOut, &c.dblClickAddressOut, &c.leftMouseUpAddressOut, &c.rightMouseUpAddressOut,
                                 &c.leftMouseDownAddressOut, &c.rightMouseDownAddressOut, &c.mouseEnterAddressOut,
                                 &c.mouseExitAddressOut, &c.mouseDragAddressOut })
        if (address->isNotEmpty())
            return *address;

    return c.controlAddresses[0];
}

juce::Component* ControlLearningLayer::deepestAt (juce::Component& parent, juce::Point<int> position) const
{
    // Skin blocks that take no clicks are still what the mouse rests on.
    const auto& children = parent.getChildren();

    // JUCE paints later children over earlier ones, so searching from the end meets the frontmost
    // first. The search goes down that child alone and does not try those behind it.
    for (int i = children.size(); --i >= 0;)
    {
        auto* child = children.getUnchecked (i);

        if (child != this && child->isVisible() && child->getBounds().contains (position))
            return deepestAt (*child, child->getLocalPoint (&parent, position));
    }

    return &parent;
}

// Walks outwards and stops after the root. Take a label without an address, in a pad marked not
// learnable, in a learnable deck: the label is passed over, the pad remembered and the deck
// returned. Without the deck, the pad is the result.
maquillage::LayoutComponent* ControlLearningLayer::findLearnable (juce::Component* underMouse) const
{
    maquillage::LayoutComponent* refused = nullptr;

    for (auto* c = underMouse; c != nullptr; c = c == root.getComponent() ? nullptr : c->getParentComponent())
    {
        auto* component = dynamic_cast<maquillage::LayoutComponent*> (c);

        if (component == nullptr || ! isLearnable (*component))
            continue;

        if (component->learnable)
            return component;

        if (refused == nullptr)
            refused = component;
    }

    return refused;
}

juce::Rectangle<int> ControlLearningLayer::relativeToRoot (const juce::Component& component) const
{
    return root != nullptr ? root->getLocalArea (&component, component.getLocalBounds()) : juce::Rectangle<int>();
}

bool ControlLearningLayer::canModalEventBeSentToComponent (const juce::Component* target)
{
    // The skin's way out of learning stays usable while a run holds the layer modal.
    for (const auto& id : keptIds)
        for (auto* kept : layoutManager.findComponents (id))
            if (kept != nullptr && (kept == target || kept->isParentOf (target)))
                return true;

    return false;
}

void ControlLearningLayer::findOutlined (juce::Component& parent, juce::Array<juce::Rectangle<int>>& areas) const
{
    for (auto* child : parent.getChildren())
    {
        if (child == this || ! child->isVisible())
            continue;

        if (auto* component = dynamic_cast<maquillage::LayoutComponent*> (child))
            if ((isLearnable (*component) && component->learnable) || keptIds.contains (component->getId()))
                areas.add (relativeToRoot (*component));

        // The search goes on inside an outlined component, so nested ones get their own outline. A
        // hidden component keeps its whole branch out.
        findOutlined (*child, areas);
    }
}

void ControlLearningLayer::paint (juce::Graphics& g)
{
    using namespace learning_layer;
    juce::Array<juce::Rectangle<int>> outlined;

    if (root != nullptr)
        findOutlined (*root, outlined);

    {
        juce::Graphics::ScopedSaveState state (g);

        // Cutting the clip before filling leaves the components clear. Each hole is one pixel
        // smaller on every side, 38 by 18 for an area of 40 by 20, so the dimming reaches under
        // the outline.
        for (const auto& area : outlined)
            g.excludeClipRegion (area.reduced (1));

        g.fillAll (dim);
        paintGrid (g);
    }

    g.setColour (line);

    for (const auto& area : outlined)
        g.drawRect (area, 1);

    if (! shownRectangles.isEmpty())
        paintTarget (g);
}

void ControlLearningLayer::paintGrid (juce::Graphics& g) const
{
    using namespace learning_layer;

    // The major step, 105, is five times 21, so every fifth line is drawn at full strength: 0,
    // 105, 210.
    for (int x = 0; x < getWidth(); x += gridStep)
    {
        g.setColour (x % gridMajorStep == 0 ? line : line.withMultipliedAlpha (0.5f));
        g.drawVerticalLine (x, 0.0f, (float) getHeight());
    }

    for (int y = 0; y < getHeight(); y += gridStep)
    {
        g.setColour (y % gridMajorStep == 0 ? line : line.withMultipliedAlpha (0.5f));
        g.drawHorizontalLine (y, 0.0f, (float) getWidth());
    }
}

void ControlLearningLayer::paintTarget (juce::Graphics& g) const
{
    using namespace learning_layer;

    {
        juce::Graphics::ScopedSaveState state (g);

        for (const auto& area : shownRectangles)
            g.excludeClipRegion (area.reduced (1));

        g.fillAll (juce::Colours::black.withAlpha (0.5f));
    }

    for (int i = 0; i < shownAddresses.size() && i < shownRectangles.size(); ++i)
    {
        control::ControlAddress address;
        control::ControlDescription description;

        if (! learning.findAddress (shownAddresses[i], address) || ! learning.getControlCenter().describeControl (address, description))
            continue;

        const auto area = shownRectangles[i];
        // Puts the text on the roomier side. In a root 800 wide, an area starting at 500 gets the
        // box from 0 to 500, right-aligned; one from 100 to 140 gets the box from 140 to the right
        // edge, left-aligned.
        const auto rightOfCentre = root != nullptr && area.getX() > root->getWidth() / 2;
        auto box = rightOfCentre ? juce::Rectangle<int>::leftTopRightBottom (0, area.getY(), area.getX(), getHeight())
                                 : juce::Rectangle<int>::leftTopRightBottom (area.getRight(), area.getY(), getWidth(), getHeight());
        const auto justification = rightOfCentre ? juce::Justification::topRight : juce::Justification::topLeft;
        const juce::Font large (16.0f), small (12.0f);

        g.setColour (text);
        g.setFont (large);
        g.drawText (description.identifier, box, justification, true);
        // Moves the box past the line just written and a gap: 16 + 10 here and 12 + 10 after the
        // display name, so the status starts 48 below the top of the area if there is room.
        box.removeFromTop (juce::jmin (box.getHeight(), juce::roundToInt (large.getHeight()) + textGap));
        g.setColour (text.withAlpha (0.4f));
        g.setFont (small);
        g.drawText (description.displayName, box, justification, true);
        box.removeFromTop (juce::jmin (box.getHeight(), juce::roundToInt (small.getHeight()) + textGap));
        g.setColour (text);
        g.drawFittedText (shownStatus, box.removeFromTop (juce::roundToInt (small.getHeight()) * 3), justification, 3);
        return;
    }
}

} // namespace mapping
