/*
 * Walks a skin's layout document depth first and gathers ids, a parent's before its children's.
 * The path version only picks the kind of source and hands it to the same walk. One Collector
 * serves a whole walk, so its inclusion count spans all nested documents. Ids are appended as they
 * are met, and duplicates stay.
 */
#include "maquillage/scripting/SkinElementIds.h"

#include "maquillage/layout/SkinDocument.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/scripting/SkinSourceZip.h"

namespace maquillage
{

namespace SkinElementIdsHelpers
{

constexpr int maxInclusionDepth = 32;
// Depth alone is not enough: a document that includes itself twice would double the loads at each
// of 32 levels. The total stops that at 1024.
constexpr int maxInclusions = 1024;
constexpr int maxNesting = 256;

struct Collector
{
    SkinSource& source;
    juce::StringArray& ids;
    int inclusions = 0;

    void addBody (const juce::XmlElement& body, int depth)
    {
        if (body.hasAttribute ("id"))
            ids.add (body.getStringAttribute ("id"));

        // Nesting starts again at 0 in each document, so the recursion is bounded by 33 documents
        // (depths 0 to 32) of 256 levels each.
        addChildren (body, depth, 0);
    }

    void addChildren (const juce::XmlElement& element, int depth, int nesting)
    {
        if (nesting >= maxNesting)
            return;

        for (const auto* child : element.getChildIterator())
        {
            if (child->hasTagName ("option") || child->hasTagName ("param") || child->hasTagName ("popover") || child->hasTagName ("pad-pin"))
                continue;

            // A replaced element loses its own id and children. When the inclusion fails, the
            // element is handled like an ordinary one.
            if (child->hasAttribute ("source") && include (child->getStringAttribute ("source"), depth))
                continue;

            if (child->hasAttribute ("id"))
                ids.add (child->getStringAttribute ("id"));

            addChildren (*child, depth, nesting + 1);
        }
    }

    /** True when the included document replaced the element. */
    bool include (const juce::String& reference, int depth)
    {
        if (depth >= maxInclusionDepth || inclusions >= maxInclusions)
            return false;

        // Counted before loading, so references that cannot be read use up the budget too.
        ++inclusions;
        juce::String error;
        const auto document = parseSkinDocument (source.loadTemplate (reference), error);

        if (document == nullptr)
            return false;

        if (const auto* body = document->getChildByName ("body"))
            addBody (*body, depth + 1);

        // A document without a body still replaces the element, by nothing.
        return true;
    }
};

} // namespace SkinElementIdsHelpers

std::unique_ptr<juce::StringArray> collectElementIds (SkinSource& source)
{
    juce::String error;
    const auto document = parseSkinDocument (source.getApplicationText(), error);
    const auto* body = document != nullptr ? document->getChildByName ("body") : nullptr;

    if (body == nullptr)
        return nullptr;

    auto ids = std::make_unique<juce::StringArray>();
    SkinElementIdsHelpers::Collector { source, *ids }.addBody (*body, 0);
    return ids;
}

std::unique_ptr<juce::StringArray> listElementIds (const juce::String& path)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    if (! file.exists())
        return nullptr;

    std::unique_ptr<SkinSource> source;

    // The folder test comes first, so a folder named "dark.zip" is read as a folder.
    if (file.isDirectory() || file.getFileExtension() == ".xml")
        source = std::make_unique<SkinSourceFile> (path, -1);
    else if (file.getFileExtension() == ".zip")
        source = std::make_unique<SkinSourceZip> (path, -1);
    else
        return nullptr;

    return collectElementIds (*source);
}

} // namespace maquillage
