#pragma once

#include "mapping/control/Controller.h"

namespace control
{

/** A controller built into the program: its document is read-only and has no file, and its icon
    carries a padlock. Its mappings may be changed in memory but are never saved. */
class BuiltinController : public Controller
{
public:
    BuiltinController (const char* text, size_t length);

    bool isBuiltin() const override { return true; }
    /** The icon scaled to the area's width, centred, only ever made smaller. */
    void drawIcon (juce::Graphics& g, juce::Rectangle<int> area) const override;
    /** The padlock over the whole area. */
    void drawBadge (juce::Graphics& g, juce::Rectangle<int> area) const override;

private:
    juce::Path padlock;
};

} // namespace control
