#include "maquillage/scripting/SkinSvg.h"

#include "base/vice/PictureFromOutside.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace maquillage
{

namespace skin_svg
{

/** An element and the parent it can be taken out of. */
struct Placed
{
    juce::XmlElement* parent;
    juce::XmlElement* element;
};

/** Whether an image element may reach the toolkit's SVG reader, which decodes the picture and
    scales it to the element's width and height: only an embedded picture (any other link it reads
    as a path on this machine, a device or a pipe included), within the bounds both as its header
    declares it and at the size it is drawn. */
bool isBoundedImage (const juce::XmlElement& image)
{
    const auto link = image.getStringAttribute ("xlink:href");

    if (! link.startsWith ("data:"))
        return false;

    juce::MemoryOutputStream bytes;

    if (! juce::Base64::convertFromBase64 (bytes, link.fromFirstOccurrenceOf (",", false, false).removeCharacters ("\t\n\r ")))
        return false;

    const auto declared = vice::readDeclaredPictureSize (bytes.getData(), bytes.getDataSize());

    if (! declared || ! vice::PictureBounds::allows (declared->x, declared->y))
        return false;

    const auto drawn = [&image] (const char* name, int declaredLength)
    {
        return std::floor (image.getStringAttribute (name, juce::String (declaredLength)).getDoubleValue());
    };

    return vice::PictureBounds::allows (drawn ("width", declared->x), drawn ("height", declared->y));
}

bool isContainer (const juce::XmlElement& element)
{
    for (const char* tag : { "g", "svg", "a", "switch" })
        if (element.hasTagNameIgnoringNamespace (tag))
            return true;

    return false;
}

/** The element a link names, as the reader finds it: the first in document order below the root
    with that id, a "defs" element excepted. */
using Ids = std::map<juce::String, juce::XmlElement*>;

/** Walks the tree once: the ids, the "use" elements, and what is taken out at once (unbounded
    images, containers inside clip paths). */
void survey (juce::XmlElement& element, Ids& ids, std::vector<Placed>& uses)
{
    const bool clips = element.hasTagNameIgnoringNamespace ("clipPath");

    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();

        if ((child->hasTagNameIgnoringNamespace ("image") && ! isBoundedImage (*child)) || (clips && isContainer (*child)))
        {
            element.removeChildElement (child, true);
        }
        else
        {
            if (const auto id = child->getStringAttribute ("id"); id.isNotEmpty() && ! child->hasTagName ("defs"))
                ids.emplace (id, child);

            if (child->hasTagNameIgnoringNamespace ("use"))
                uses.push_back ({ &element, child });

            survey (*child, ids, uses);
        }

        child = next;
    }
}

juce::XmlElement* linked (const juce::XmlElement& use, const Ids& ids)
{
    const auto link = use.getStringAttribute ("xlink:href");
    const auto found = link.startsWithChar ('#') ? ids.find (link.substring (1)) : ids.end();
    return found != ids.end() ? found->second : nullptr;
}

/** The longest chain of use elements linking one to the next that the reader follows: each link
    costs it several nested calls, so a long chain overflows the stack as a circle does. */
constexpr int maxUseChain = 32;

/** The use elements whose chain of links is longer than the bound or goes round in a circle. Each
    chain is walked once: the lengths found are kept for the elements on it. */
std::vector<Placed> overlongUses (const std::vector<Placed>& uses, const Ids& ids)
{
    constexpr int unknown = -1, visiting = -2, endless = std::numeric_limits<int>::max();
    std::map<const juce::XmlElement*, int> lengths;

    for (const auto& use : uses)
        lengths[use.element] = unknown;

    for (const auto& use : uses)
    {
        std::vector<const juce::XmlElement*> path;
        const juce::XmlElement* at = use.element;

        while (at != nullptr && lengths.count (at) != 0 && lengths[at] == unknown)
        {
            lengths[at] = visiting;
            path.push_back (at);
            at = linked (*at, ids);
        }

        // What the walk ran into: the end of the chain, a chain measured before, or itself.
        auto length = at == nullptr || lengths.count (at) == 0 ? 0 : (lengths[at] == visiting ? endless : lengths[at]);

        for (auto element = path.rbegin(); element != path.rend(); ++element)
            lengths[*element] = length = (length == endless ? endless : length + 1);
    }

    std::vector<Placed> overlong;

    for (const auto& use : uses)
        if (lengths[use.element] > maxUseChain)
            overlong.push_back (use);

    return overlong;
}

} // namespace skin_svg

void removeUnsafeSvgParts (juce::XmlElement& svg)
{
    using namespace skin_svg;

    // A use element taken out lets a link find another element of the same id, so the survey is
    // made again; a few rounds settle any sensible drawing, and past them no use element is kept.
    constexpr int maxRounds = 8;

    for (int round = 0;; ++round)
    {
        Ids ids;
        std::vector<Placed> uses;
        survey (svg, ids, uses);
        const auto overlong = round < maxRounds ? overlongUses (uses, ids) : uses;

        for (const auto& use : overlong)
            use.parent->removeChildElement (use.element, true);

        if (overlong.empty() || round == maxRounds)
            return;
    }
}

} // namespace maquillage
