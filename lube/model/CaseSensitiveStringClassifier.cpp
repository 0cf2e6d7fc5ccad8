/*
 * Collects the text forms of values in a sorted set, so values of different types with the same
 * text share a class: the integer 5 and the text "5" count once. The set is the real state; the
 * list of classes is rebuilt from it on request.
 */
#include "lube/model/CaseSensitiveStringClassifier.h"

#include "lube/model/StringType.h"
#include "lube/model/Value.h"

namespace lube
{

namespace case_sensitive_string_classifier
{
    /** The text form; for text values the text itself, which the plain text type would quote. */
    juce::String textOf (const Value& value)
    {
        if (dynamic_cast<const StringType*> (value.getType()) != nullptr)
            return value.getString();

        return value.getType()->toText (value.getData());
    }
} // namespace case_sensitive_string_classifier

void CaseSensitiveStringClassifier::addValue (const Value& value)
{
    texts.insert (case_sensitive_string_classifier::textOf (value));
}

const Values& CaseSensitiveStringClassifier::getClasses()
{
    // The same list is refilled on each call, so a reference from an earlier call shows the new
    // contents.
    classes.clear();

    for (const auto& text : texts)
        classes.add (Value (text));

    return classes;
}

void CaseSensitiveStringClassifier::setClasses (const Values& list)
{
    // Empties the set only, so the list returned by getClasses can be passed back in.
    texts.clear();

    for (int i = 0; i < list.size(); ++i)
        texts.insert (list.get (i).getString());
}

bool CaseSensitiveStringClassifier::contains (const Value& value)
{
    return texts.count (case_sensitive_string_classifier::textOf (value)) > 0;
}

} // namespace lube
