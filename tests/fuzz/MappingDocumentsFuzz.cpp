// Feeds arbitrary text, as a hand-edited mapping file would hold it, to the readers of a mapping
// entry's parts: the keyboard event, the preset settings' parameters and the modifier condition.
// What a reader takes must be written and read back to the same thing.
#include "base/vice/TextUtilities.h"
#include "base/vice/XmlFromOutside.h"
#include "control/ModifierCondition.h"
#include "mapping/KeyboardEvent.h"
#include "mapping/PresetSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace mapping_documents_fuzz
{

void check (bool condition)
{
    if (! condition)
        std::abort();
}

void checkKeyboardEvent (const juce::XmlElement& element)
{
    control::KeyboardEvent event;

    if (! event.readXml (element))
        return;

    // One pass through the text form settles the key press: it then reads back as itself.
    control::KeyboardEvent once;
    check (once.readXml (*event.createXml()));
    control::KeyboardEvent twice;
    check (twice.readXml (*once.createXml()));
    check (twice.getKeyPress() == once.getKeyPress());
    check (twice.getKey() == once.getKey());
}

void checkParameters (const juce::XmlElement& element)
{
    mapping::PresetSettings settings;

    if (! settings.readParametersXml (element))
        return;

    juce::XmlElement holder ("mapping");
    holder.addChildElement (settings.createParametersXml().release());
    mapping::PresetSettings read;
    check (read.readParametersXml (holder));

    // Objects without ports are not written.
    auto expected = settings.getParameters();
    std::erase_if (expected, [] (const auto& object) { return object.second.empty(); });
    check (read.getParameters() == expected);
}

void checkCondition (const juce::XmlElement& element)
{
    control::ModifierCondition condition;

    if (! condition.readXml (element))
        return;

    juce::XmlElement written ("mapping");
    condition.writeXml (written);
    control::ModifierCondition read;
    check (read.readXml (written));
    check (read.toString() == condition.toString());
}

} // namespace mapping_documents_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace mapping_documents_fuzz;

    static const bool kindsSet = [] {
        control::ModifierCondition::setChannelKind (1, control::ModifierCondition::logicChannel);
        control::ModifierCondition::setChannelKind (2, control::ModifierCondition::selectorChannel);
        return true;
    }();
    (void) kindsSet;

    if (size > 65536 || ! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    const auto document = vice::parseXmlFromOutside (vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size));

    if (document == nullptr)
        return 0;

    checkParameters (*document);

    for (auto* element : document->getChildIterator())
    {
        checkKeyboardEvent (*element);
        checkParameters (*element);
        checkCondition (*element);
    }

    return 0;
}
