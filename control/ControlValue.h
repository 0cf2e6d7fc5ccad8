#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace lube
{
class TokenStreamInternals;
}

namespace control
{

/** The value a command carries: a small tagged value of one of nine kinds, or no value at all.
    Values are plain copyable records; the String kind owns its text. Any thread may use its own copies. */
class ControlValue
{
public:
    enum Kind
    {
        None = -1,
        Trigger = 0,
        Logic = 1,
        Integer = 2,
        Normal = 3,
        Polar = 4,
        Real = 5,
        Scratch = 6,
        String = 7,
        Modifier = 8
    };

    static constexpr int numKinds = 9;

    /** The state of a jog wheel or turntable gesture. */
    struct ScratchData
    {
        bool touch = false;
        bool move = false;
        bool usePosition = false;
        double position = 0.0;
        double timeStamp = 0.0;
        bool shouldPitchBend = false;
        double speed = 1.0;
    };

    /** Per-kind behaviour; one static instance per kind. */
    class Type;

    ControlValue() noexcept = default;
    /** A value of the kind holding the kind's reset value; an invalid kind gives no value. */
    explicit ControlValue (int kind);
    ControlValue (const ControlValue& other);
    ControlValue (ControlValue&& other) noexcept;
    ControlValue& operator= (const ControlValue& other);
    ControlValue& operator= (ControlValue&& other) noexcept;
    virtual ~ControlValue() = default;

    static ControlValue trigger();
    static ControlValue logic (bool value);
    static ControlValue integer (int value);
    static ControlValue normal (double value);
    static ControlValue polar (double value);
    static ControlValue real (double value);
    static ControlValue scratch (const ScratchData& value);
    static ControlValue string (const juce::String& value);
    static ControlValue modifier (int value);

    // The numeric setters refuse NaN and infinities: the value stays as it was (so normal (NaN) has no kind).
    void setLogic (bool value);
    void setInteger (int value);
    void setNormal (double value);   // clamped to 0..1
    void setPolar (double value);    // clamped to -1..1
    void setReal (double value);
    void setScratch (const ScratchData& value);
    void setString (const juce::String& value);
    void setModifier (int value);
    /** Makes this a String value whose text is unset. */
    void setUnsetString();

    int getKind() const noexcept { return kind; }
    bool hasValue() const noexcept { return kind != None; }
    bool isNone() const noexcept { return kind == None; }
    bool isTrigger() const noexcept  { return kind == Trigger; }
    bool isLogic() const noexcept    { return kind == Logic; }
    bool isInteger() const noexcept  { return kind == Integer; }
    bool isNormal() const noexcept   { return kind == Normal; }
    bool isPolar() const noexcept    { return kind == Polar; }
    bool isReal() const noexcept     { return kind == Real; }
    bool isScratch() const noexcept  { return kind == Scratch; }
    bool isString() const noexcept   { return kind == String; }
    bool isModifier() const noexcept { return kind == Modifier; }
    static bool isValidKind (int k) noexcept { return k >= 0 && k < numKinds; }

    // Getters read the payload without checking the kind: callers check the kind first.
    bool getLogic() const noexcept      { return payload.logic; }
    int getInteger() const noexcept     { return payload.integer; }
    double getNormal() const noexcept   { return payload.number; }
    double getPolar() const noexcept    { return payload.number; }
    double getReal() const noexcept     { return payload.number; }
    ScratchData getScratch() const noexcept { return payload.scratch; }
    /** The text, or null when unset. */
    const juce::String* getString() const noexcept { return text.has_value() ? &*text : nullptr; }
    int getModifier() const noexcept    { return payload.integer; }

    /** The kind's reset value; nothing for no value. */
    void reset();
    bool hasExtremes() const;
    /** Only meaningful when the kind has extremes. */
    void setMinimum();
    void setMaximum();

    /** True for every kind except none and Trigger. */
    static bool carriesValue (int kind) noexcept;
    static bool kindHasExtremes (int kind);
    /** The kind's name, or the empty text for a number that is no kind. */
    static juce::String kindName (int kind);

    /** "nil" for no value, else the kind's canonical text. */
    juce::String toString() const;

    /** Reads a whole text; false (value unchanged) unless the text is exactly one value. Any thread. */
    bool parse (const juce::String& textToParse);
    /** Reads one value from a token stream; the stream may go on after it. A failed read consumes nothing. */
    bool parse (lube::TokenStreamInternals& tokens);

    bool operator== (const ControlValue& other) const;
    bool operator!= (const ControlValue& other) const { return ! operator== (other); }
    bool operator< (const ControlValue& other) const;

private:
    friend class ControlValueTypes;

    union Payload
    {
        bool logic;
        int integer;
        double number;
        ScratchData scratch;

        Payload() noexcept : scratch() {}
    };

    int kind = None;
    // Held in place: values are copied for every state published, and a text on the heap cost each copy
    // an allocation (juce::String itself shares its characters).
    std::optional<juce::String> text;
    Payload payload;

    const Type* getType() const;
    void setNumber (int numberKind, double value, double minimum, double maximum);

    JUCE_LEAK_DETECTOR (ControlValue)
};

} // namespace control
