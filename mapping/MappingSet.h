#pragma once

#include "mapping/Chip.h"

namespace control
{

/** The chip a controller mapping keeps its entries in. Reading a document first clears the set. */
class MappingSet : public mapping::Chip
{
public:
    virtual bool readXml (const juce::XmlElement& element) = 0;
    virtual void writeXml (juce::XmlElement& element) const = 0;
    /** Resolves the entries whose targets were not known when they were read. */
    virtual void resolvePending() = 0;
    virtual void clear() = 0;
};

} // namespace control
