/*
 * Keeps two vectors behind one run of indices, the primary controllers first and the secondary
 * ones after them. add settles the id through makeUniqueId before it inserts, and ids are compared
 * with those of the primary controllers only. Listeners are told after a change is complete, so
 * they can read the new state from the list.
 */
#include "mapping/control/ControllerList.h"

namespace control
{

void ControllerListBase::notifyListChanged()
{
    Changed changed;
    listeners.notify (this, changed);
}

int ControllerList::indexOf (const Controller* controller) const
{
    for (size_t i = 0; i < primary.size(); ++i)
        if (primary[i].get() == controller)
            return (int) i;

    // Secondary indices continue after the primary ones: with three primary controllers the first
    // secondary one has index 3.
    for (size_t i = 0; i < secondary.size(); ++i)
        if (secondary[i].get() == controller)
            return (int) (primary.size() + i);

    return -1;
}

core::Ref<Controller> ControllerList::getController (int index) const
{
    if (juce::isPositiveAndBelow (index, (int) primary.size()))
        return primary[(size_t) index];

    // A negative index only becomes more negative here, so it still ends in null.
    index -= (int) primary.size();
    return juce::isPositiveAndBelow (index, (int) secondary.size()) ? secondary[(size_t) index] : core::Ref<Controller>();
}

core::Ref<Controller> ControllerList::findById (std::int32_t id) const
{
    // When a primary and a secondary controller share an id, the primary one is found.
    for (const auto* list : { &primary, &secondary })
        for (const auto& controller : *list)
            if (controller->getDocument().getId() == id)
                return controller;

    return {};
}

int ControllerList::size (bool includeSecondary) const
{
    return (int) (primary.size() + (includeSecondary ? secondary.size() : 0));
}

juce::String ControllerList::trimmed (const Controller& controller, int property)
{
    return controller.getDocument().getInfo().getProperty (property).trim();
}

void ControllerList::add (core::Ref<Controller> controller, bool isSecondary, bool saveIfRenumbered, bool grouped)
{
    if (controller == nullptr)
        return;

    auto& document = controller->getDocument();
    const auto id = document.getId();

    // This must come before the insertion, or the controller would find its own id taken.
    if (const auto unique = makeUniqueId (id); unique != id)
    {
        document.setId (unique);

        if (saveIfRenumbered && ! document.isReadOnly())
        {
            document.setChangedFlag (true);
            document.save (false, false);
        }
    }

    if (isSecondary)
        secondary.push_back (controller);
    else if (grouped)
    {
        // A grouped controller goes before the first one of the same model, failing that before
        // the first of the same manufacturer, else to the end. With models X, Y, Y a new Y gets
        // index 1. Blanks around the texts are ignored, but case counts.
        const auto model = trimmed (*controller, ControllerInfo::model), maker = trimmed (*controller, ControllerInfo::manufacturer);
        auto at = std::find_if (primary.begin(), primary.end(), [&] (const auto& c) { return trimmed (*c, ControllerInfo::model) == model; });

        if (at == primary.end() && maker.isNotEmpty())
            at = std::find_if (primary.begin(), primary.end(), [&] (const auto& c) { return trimmed (*c, ControllerInfo::manufacturer) == maker; });

        primary.insert (at, controller);
    }
    else
        primary.push_back (controller);

    notifyListChanged();
}

void ControllerList::remove (const Controller* controller)
{
    for (auto* list : { &primary, &secondary })
    {
        if (const auto at = std::find (list->begin(), list->end(), controller); at != list->end())
        {
            list->erase (at);
            // Told only when something was removed; an unknown controller changes nothing.
            notifyListChanged();
            return;
        }
    }
}

void ControllerList::clear()
{
    primary.clear();
    secondary.clear();
    notifyListChanged();
}

std::int32_t ControllerList::nextFreeId() const
{
    if (primary.empty())
        return 0;

    // Ids are compared as unsigned numbers, so -1 is the largest of all. Ids 3 and 7 give 8; once
    // -1 is in use there is no number above, and a gap is looked for instead.
    std::uint32_t largest = 0;

    for (const auto& controller : primary)
        largest = juce::jmax (largest, (std::uint32_t) controller->getDocument().getId());

    if (largest != 0xffffffffu)
        return (std::int32_t) (largest + 1);

    for (size_t i = 0; i + 1 < primary.size(); ++i)
    {
        // For ids 4, 5, 9, -1 the pair 5 and 9 is the first with room between, which gives 6.
        const auto a = (std::uint32_t) primary[i]->getDocument().getId(), b = (std::uint32_t) primary[i + 1]->getDocument().getId();

        if (a + 1 < b)
            return (std::int32_t) (a + 1);
    }

    return 0;
}

std::int32_t ControllerList::makeUniqueId (std::int32_t id) const
{
    const auto taken = [this] (std::int32_t candidate)
    {
        return std::any_of (primary.begin(), primary.end(), [candidate] (const auto& c) { return c->getDocument().getId() == candidate; });
    };

    if (! taken (id))
        return id;

    // The gap search looks only between neighbours in list order, so its answer may be taken too:
    // the next numbers up are tried until one is free (there are fewer controllers than numbers).
    auto candidate = (std::uint32_t) nextFreeId();

    // With ids 1, 9, 2, -1 and 1 asked for, the gap search answers 2, which is taken, so 3 is
    // returned. Being unsigned, the candidate continues at 0 after the largest number.
    while (taken ((std::int32_t) candidate))
        ++candidate;

    return (std::int32_t) candidate;
}

bool ControllerList::editInfo (Controller& controller, juce::LookAndFeel* lookAndFeel)
{
    // A copy is edited, so a cancelled dialog leaves the document as it was.
    auto info = controller.getDocument().getInfo();

    if (infoEditor == nullptr || ! infoEditor (info, lookAndFeel))
        return false;

    controller.getDocument().setInfo (info);
    notifyListChanged();
    return true;
}

} // namespace control
