#pragma once

#include "lube/model/Classifier.h"
#include "lube/model/Values.h"

#include <set>

namespace lube
{

/** Classes values by their text form, exactly, whatever the order of their type. */
class CaseSensitiveStringClassifier : public Classifier
{
public:
    /** Adds the value's text form unless it is there already. */
    void addValue (const Value& value) override;

    /** A plain text value for each distinct text, in ascending exact order. */
    const Values& getClasses() override;

    /** Replaces the texts with those of the given text values. */
    void setClasses (const Values& classes) override;

    /** Whether the value's text form is among the texts, compared exactly. */
    bool contains (const Value& value) override;

private:
    std::set<juce::String> texts;
    Values classes;

    JUCE_LEAK_DETECTOR (CaseSensitiveStringClassifier)
};

} // namespace lube
