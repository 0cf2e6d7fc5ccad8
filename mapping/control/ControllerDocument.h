#pragma once

#include "mapping/control/ControllerInfo.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace control
{

/** A controller's information, 32-bit id and mapping sets ("mappings" with "input-mappings" and
    "output-mappings"), kept in a mapping file. A change saves the document 1000 ms after the last one;
    a document destroyed with a change pending saves at once. Message thread. */
class ControllerDocument : public juce::FileBasedDocument, private juce::Timer
{
public:
    ControllerDocument();
    ~ControllerDocument() override;

    virtual int getKind() = 0;
    virtual bool isReadOnly() const = 0;

    const ControllerInfo& getInfo() const noexcept { return *info; }
    void setInfo (const ControllerInfo& newInfo);
    std::int32_t getId() const noexcept { return id; }
    void setId (std::int32_t newId) noexcept { id = newId; }

    const juce::XmlElement& getMappings() const noexcept { return *mappings; }
    /** A deep copy; no change is told. */
    void setMappings (const juce::XmlElement& element);
    const juce::XmlElement* getInputMappings() const { return mappings->getChildByName ("input-mappings"); }
    const juce::XmlElement* getOutputMappings() const { return mappings->getChildByName ("output-mappings"); }
    void setInputMappings (const juce::XmlElement& element, bool markChanged) { replaceChild ("input-mappings", element, markChanged); }
    void setOutputMappings (const juce::XmlElement& element, bool markChanged) { replaceChild ("output-mappings", element, markChanged); }

    /** Whether a save is waiting for its timer. */
    bool isSavePending() const { return isTimerRunning() && hasChangedSinceSaved(); }
    /** Runs the waiting save now. */
    void saveNow();

    static constexpr int saveDelayMs = 1000;

protected:
    /** An empty "mappings" element with its two children. */
    static std::unique_ptr<juce::XmlElement> makeEmptyMappings();
    /** The destructor of a subclass saves what is waiting while it can still write its file. */
    void flushPendingSave();
    void resetContent();
    /** Replaces the information as read from a file: no change is told. */
    void takeInfo (const ControllerInfo& newInfo) { *info = newInfo; }

private:
    std::int32_t id = 0;
    std::unique_ptr<ControllerInfo> info;
    std::unique_ptr<juce::XmlElement> mappings;

    void replaceChild (const juce::String& tag, const juce::XmlElement& element, bool markChanged);
    void markAndSchedule();
    void timerCallback() override;
};

} // namespace control
