/*
 * Keeps a controller's information and mappings in memory and saves them after a delay. Edits mark
 * the document as changed and start a timer; its expiry, or an earlier flush, leads to saveNow().
 */
#include "mapping/control/ControllerDocument.h"

namespace control
{

ControllerDocument::ControllerDocument()
    : juce::FileBasedDocument ("mappings", "*.mappings;*.mappings.xml", "Import Mapping", "Export Mapping"),
      info (std::make_unique<ControllerInfo>()),
      mappings (makeEmptyMappings())
{
}

ControllerDocument::~ControllerDocument()
{
    // The subclass has saved what was waiting: its file writing is gone by now.
    stopTimer();
}

std::unique_ptr<juce::XmlElement> ControllerDocument::makeEmptyMappings()
{
    auto element = std::make_unique<juce::XmlElement> ("mappings");
    element->createNewChildElement ("input-mappings");
    element->createNewChildElement ("output-mappings");
    return element;
}

void ControllerDocument::resetContent()
{
    id = 0;
    info = std::make_unique<ControllerInfo>();
    mappings = makeEmptyMappings();
}

void ControllerDocument::flushPendingSave()
{
    // A running timer is the sign that an edit still waits to be saved.
    if (isTimerRunning())
        saveNow();
}

void ControllerDocument::setInfo (const ControllerInfo& newInfo)
{
    *info = newInfo;

    if (! isReadOnly())
        markAndSchedule();
}

void ControllerDocument::setMappings (const juce::XmlElement& element)
{
    // Replaces the whole tree without scheduling a save; pointers into the old tree become
    // invalid.
    mappings = std::make_unique<juce::XmlElement> (element);
}

void ControllerDocument::replaceChild (const juce::String& tag, const juce::XmlElement& element, bool markChanged)
{
    auto copy = std::make_unique<juce::XmlElement> (element);
    // The copy is renamed, so the caller's element keeps its tag.
    copy->setTagName (tag);

    if (auto* old = mappings->getChildByName (tag))
        mappings->replaceChildElement (old, copy.release());
    else
        mappings->addChildElement (copy.release());

    if (markChanged && ! isReadOnly())
        markAndSchedule();
}

void ControllerDocument::markAndSchedule()
{
    changed();
    // Each edit restarts the delay, so a quick series of edits ends in one save.
    startTimer (saveDelayMs);
}

void ControllerDocument::saveNow()
{
    stopTimer();

    if (hasChangedSinceSaved())
        save (false, true);
}

void ControllerDocument::timerCallback()
{
    saveNow();
}

} // namespace control
