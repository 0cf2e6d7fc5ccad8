#pragma once

#include "lube/model/StringType.h"
#include "lube/ui/TextValueEditor.h"

namespace lube
{

/** What the editors of the string types share: a text field for values of exactly one string type
    that shows their text and stores an edited text back by the type's rules. Text equal to the
    value's, case included, changes nothing. Message thread only. */
class StringValueEditor : public TextValueEditor
{
public:
    /** The most characters a length-limited editor takes. */
    static constexpr int limitedLength = 256;

protected:
    explicit StringValueEditor (const StringType& editedType);

    bool acceptsValue (const Value& value) override { return value.getType() == &editedType; }
    juce::String getTextOf (const Value& value) override { return value.getString(); }
    bool isValidText (const juce::String&) override { return true; }
    bool commitText (const juce::String& text, Value& value) override;

    /** Stores a changed text into the value, which then notifies. */
    virtual void store (const juce::String& text, Value& value) = 0;

    /** Stores by the rules of the string type class Rules: its assign when the value holds the
        edited type, else the value is retyped to it and Rules' initialise fills it. */
    template <typename Rules>
    void storeBy (const juce::String& text, Value& value)
    {
        value.setTypedData (editedType, [&text] (ValueData& data, bool sameType)
        {
            if (sameType)
                Rules::getInstance().assign (data, text);
            else
                Rules::getInstance().initialise (data, text);
        });
    }

    /** Takes at most limitedLength characters of input, of any kind. */
    void limitLength() { setInputRestrictions (limitedLength); }

    const StringType& editedType;
};

} // namespace lube
