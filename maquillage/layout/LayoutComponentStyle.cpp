/*
 * Fills a style from named text properties and layers style classes over it. Both rest on
 * forEachProperty, which pairs each property with its name, and on a set flag per property that
 * tells a given value from a default. The apply methods can extend the class list and then resolve
 * it: each usable entry is looked up in the class map, and its style is merged over this one, so
 * later classes override earlier ones. Merging also edits the class list itself, which is why its
 * order and its texts matter.
 */
#include "maquillage/layout/LayoutComponentStyle.h"

#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/ElementConditions.h"
#include "maquillage/layout/StyleClass.h"

namespace maquillage
{

namespace LayoutComponentStyleHelpers
{

struct Shorthand
{
    const char* name;
    std::array<const char*, 4> sides;
};

constexpr std::array shorthands {
    Shorthand { "border", { "border-top", "border-bottom", "border-left", "border-right" } },
    Shorthand { "border-radius",
                { "border-radius-top-left", "border-radius-bottom-left", "border-radius-top-right",
                  "border-radius-bottom-right" } },
    Shorthand { "padding", { "padding-top", "padding-bottom", "padding-left", "padding-right" } },
    Shorthand { "margin", { "margin-top", "margin-bottom", "margin-left", "margin-right" } },
};

// An underscore at either end, as in "_width", disables a property without deleting it;
// setProperty then reports it as handled and logs no warning.
bool isSwitchedOff (const juce::String& name)
{
    return name.startsWithChar ('_') || name.endsWithChar ('_');
}

bool isIgnoredDrawable (const juce::String& name)
{
    return name == "background-drawable" || name == "background-drawable-active";
}

template <typename Property>
void mergeProperty (Property& target, const Property& source)
{
    if (source.isSet())
        target = source;
}

// A forced visibility is not replaced by an unforced one.
void mergeProperty (LayoutBool& target, const LayoutBool& source, bool isVisibility)
{
    if (! source.isSet())
        return;

    if (isVisibility)
        target.mergeFrom (source);
    else
        target = source;
}

// Order counts: the same classes in another sequence make two styles unequal.
bool haveSameTexts (const PlaceholderStringArray& a, const PlaceholderStringArray& b)
{
    if (a.size() != b.size())
        return false;

    for (int i = 0; i < a.size(); ++i)
        if (a.getReference (i).getText() != b.getReference (i).getText())
            return false;

    return true;
}

int indexOfText (const PlaceholderStringArray& entries, const juce::String& text)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getReference (i).getText() == text)
            return i;

    return -1;
}

} // namespace LayoutComponentStyleHelpers

bool LayoutComponentStyle::operator== (const LayoutComponentStyle& other) const
{
    if (! LayoutComponentStyleHelpers::haveSameTexts (classes, other.classes))
        return false;

    bool equal = true;
    forEachProperty ([&equal] (const char*, const auto& mine, const auto& theirs) { equal = equal && mine == theirs; },
                     *this, other);
    return equal;
}

bool LayoutComponentStyle::setProperty (const juce::String& name, const juce::String& value)
{
    using namespace LayoutComponentStyleHelpers;

    if (isSwitchedOff (name) || isIgnoredDrawable (name))
        return true;

    for (const auto& shorthand : shorthands)
    {
        if (name == shorthand.name)
        {
            // The recursion ends after one level, since no side is itself a shorthand. Values are
            // assigned at once, so a "padding-left" given after "padding" overrides it, while one
            // given before is overwritten.
            for (const auto* side : shorthand.sides)
                setProperty (side, value);

            return true;
        }
    }

    bool found = false;
    forEachProperty (
        [&] (const char* styleName, auto& property)
        {
            if (! found && name == styleName)
            {
                property = value;
                found = true;
            }
        },
        *this);

    if (! found)
        DeveloperConsole::getInstance().log ("Unsupported style property: " + name, DeveloperConsole::warning);

    return found;
}

void LayoutComponentStyle::mergeFrom (const LayoutComponentStyle& classStyle, const juce::String& className)
{
    using namespace LayoutComponentStyleHelpers;

    for (const auto& entry : classStyle.classes)
    {
        classes.removeText (entry.getText(), false);

        // The position is looked up again for each entry, because the removal and the insertion
        // both shift it. With classes a and b, where b brings c and d, the list becomes a, c, d,
        // b.
        const auto before = className.isEmpty() ? -1 : indexOfText (classes, className);
        classes.insert (before, entry);
    }

    forEachProperty (
        [this] (const char*, auto& mine, const auto& theirs)
        {
            // The visible member is recognised by its address and keeps a forced value; other
            // booleans are simply overwritten when the class sets them.
            if constexpr (std::is_same_v<std::decay_t<decltype (mine)>, LayoutBool>)
                mergeProperty (mine, theirs, &mine == &visible);
            else
                mergeProperty (mine, theirs);
        },
        *this, classStyle);
}

void LayoutComponentStyle::resolveClasses (const StyleClassMap& classMap)
{
    // The list grows while it is walked: a merged class brings its own classes in front of it.
    for (int i = 0; i < classes.size(); ++i)
    {
        // This must be a copy: mergeFrom inserts into and removes from the list, which could leave
        // a reference pointing at another entry or at freed memory.
        const auto entry = classes.getReference (i);

        if (entry.isEmpty() || ! entry.isResolved())
            continue;

        auto name = entry.getText();

        if (name.containsChar (':'))
        {
            // Only the first colon splits, so "a:b:c" tests a and names the class "b:c". While the
            // condition is false the entry keeps its prefix and is tested again by the next call.
            if (! isConditionTrue (name.upToFirstOccurrenceOf (":", false, false)))
                continue;

            name = name.fromFirstOccurrenceOf (":", false, false);
            // mergeFrom finds the entry by its text, so the bare name has to be in the list before
            // the merge. With the prefix gone, the condition is not tested again.
            classes.getReference (i).setText (name, true);
        }

        const auto found = classMap.find (name.hashCode64());

        if (found == classMap.end())
            DeveloperConsole::getInstance().log ("Using unknown style class: " + name, DeveloperConsole::warning);
        else
            mergeFrom (found->second.style, name);
    }
}

void LayoutComponentStyle::applyClassNames (const juce::String& classText, const StyleClassMap& classMap, bool appendFirst)
{
    // Without appendFirst the text is ignored and the present list is resolved again, which picks
    // up conditions that have become true since.
    if (appendFirst)
        classes.addClassTokens (classText, true);

    resolveClasses (classMap);
}

void LayoutComponentStyle::applyClassList (const PlaceholderStringArray& entries, const StyleClassMap& classMap, bool appendFirst)
{
    if (appendFirst)
        classes.addArray (entries);

    resolveClasses (classMap);
}

void LayoutComponentStyle::appendClassList (const PlaceholderStringArray& entries, int start, int count)
{
    const auto first = juce::jmax (0, start);
    // Comparing with the remaining length avoids overflow in first + count. A negative count means
    // up to the end; of 5 entries, start 3 and count 4 give entries 3 and 4, and a start beyond
    // the end adds nothing.
    const auto end = (count < 0 || count > entries.size() - first) ? entries.size() : first + count;

    for (int i = first; i < end; ++i)
        classes.add (entries.getReference (i));
}

void LayoutComponentStyle::unsetAll (bool clearClasses)
{
    if (clearClasses)
        classes.clear();

    // Only the flags are cleared and the values stay, but mergeFrom skips such properties when
    // this style is the source.
    forEachProperty ([] (const char*, auto& property) { property.setIsSet (false); }, *this);
}

} // namespace maquillage
