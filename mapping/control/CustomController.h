#pragma once

#include "mapping/control/Controller.h"

namespace control
{

/** A controller of the user's, kept in a mapping file of a controller folder. */
class CustomController : public Controller
{
public:
    /** The document is bound to the file (made when missing) and loaded as XmlControllerDocument says. */
    CustomController (const juce::File& file, int kind, bool kindOnly);

    bool isBuiltin() const override { return false; }
    /** The icon centred, only ever made smaller. */
    void drawIcon (juce::Graphics& g, juce::Rectangle<int> area) const override;
};

} // namespace control
