#include "lube/model/Values.h"

#include <algorithm>

namespace lube
{

Values::Values (const Values& other)
    : Object (other), Serializable(), ClonableObject(), elements (other.elements)
{
}

Values& Values::operator= (const Values& other)
{
    elements = other.elements;
    return *this;
}

Values* Values::clone() const
{
    return new Values (*this);
}

juce::String Values::serialize() const
{
    if (elements.empty())
        return "{}";

    juce::StringArray texts;

    for (const auto& element : elements)
        texts.add (element.getType()->toText (element.getData()));

    return "{ " + texts.joinIntoString (", ") + " }";
}

bool Values::deserialize (core::Ref<TokenStreamInternals>&)
{
    return false;
}

bool Values::add (const Value& value)
{
    elements.push_back (value);
    return true;
}

bool Values::prepend (const Value& value)
{
    elements.insert (elements.begin(), value);
    return true;
}

bool Values::set (int index, const Value& value)
{
    if (! isValidIndex (index))
        return false;

    elements[(std::size_t) index] = value;
    return true;
}

const Value& Values::get (int index) const
{
    static const Value undefined;
    return isValidIndex (index) ? elements[(std::size_t) index] : undefined;
}

int Values::indexOf (const Value& value) const
{
    const auto found = std::find (elements.begin(), elements.end(), value);
    return found == elements.end() ? -1 : (int) (found - elements.begin());
}

bool Values::clear()
{
    elements.clear();
    return true;
}

void Values::sort()
{
    std::sort (elements.begin(), elements.end());
}

void Values::removeDuplicates()
{
    elements.erase (std::unique (elements.begin(), elements.end()), elements.end());
}

Values Values::difference (const Values& other) const
{
    Values result;
    std::size_t i = 0, j = 0;

    while (i < elements.size() && j < other.elements.size())
    {
        const int order = elements[i].compare (other.elements[j]);

        if (order < 0)
            result.elements.push_back (elements[i++]);
        else if (order > 0)
            ++j;
        else
            ++i, ++j;
    }

    result.elements.insert (result.elements.end(), elements.begin() + (std::ptrdiff_t) i, elements.end());
    return result;
}

} // namespace lube
