/*
 * Implements a tagged value whose behaviour depends on its kind number. The kind selects one
 * shared, immutable Type object from a table, and printing, parsing, comparing, resetting and the
 * extremes are delegated to it. The Type objects write back through the public setters, which
 * change the kind together with the payload or text and apply the clamping and the checks for
 * finite numbers. Parsing a text goes through ControlScanner::parseWholeInto to the stream
 * overload, which tries "nil" and then each kind in turn, rewinding the tokens after each failed
 * try.
 */
#include "control/ControlValue.h"

#include "control/ControlScanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace control
{

//==============================================================================
class ControlValue::Type
{
public:
    virtual ~Type() = default;

    virtual juce::String toString (const ControlValue& value) const = 0;
    /** On success sets the value's kind and payload. */
    virtual bool parse (ControlValue& value, lube::TokenStreamInternals& tokens) const = 0;
    // Both values must already be of this kind, because the getters read the payload unchecked;
    // the comparison operators test the kinds first. The result is negative, zero or positive.
    virtual int compare (const ControlValue& a, const ControlValue& b) const = 0;
    virtual bool hasValue() const { return true; }
    // Implementations other than Trigger's go through a setter and so write the kind as well as
    // the content.
    virtual void reset (ControlValue& value) const = 0;
    virtual bool hasExtremes() const { return false; }
    // Kinds without extremes inherit this, so setMinimum and setMaximum leave such a value as it
    // is.
    virtual void setExtreme (ControlValue& value, bool maximum) const { juce::ignoreUnused (value, maximum); }

    // Null for a number outside 0 to 8, which includes None; callers that may hold no value must
    // test for it.
    static const Type* forKind (int kind);

protected:
    static Payload& payloadOf (ControlValue& value) noexcept             { return value.payload; }
    static const Payload& payloadOf (const ControlValue& value) noexcept { return value.payload; }
    static void setKind (ControlValue& value, int kind) noexcept          { value.kind = kind; }

    // Uses only the less-than operator, so it also orders bools, false before true. It would
    // answer 0 for NaN against any number, which is why doubles go through compareDoubles.
    template <typename T>
    static int compareNumbers (T a, T b) noexcept
    {
        return a < b ? -1 : (b < a ? 1 : 0);
    }

    /** NaN orders before every number and equals NaN, so maps of values keep a strict weak order. */
    static int compareDoubles (double a, double b) noexcept
    {
        const auto aNaN = std::isnan (a), bNaN = std::isnan (b);

        // Two NaNs give 0, NaN against 3.0 gives -1, and 3.0 against NaN gives 1.
        if (aNaN || bNaN)
            return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);

        return compareNumbers (a, b);
    }

    // On a non-finite result the answer is false although the token is already consumed and number
    // overwritten. Putting the token back is left to the attempt that ControlValue::parse wraps
    // around each kind.
    static bool readRealToken (lube::TokenStreamInternals& tokens, double& number)
    {
        juce::String tokenText;

        if (! ControlScanner::readToken (tokens, realNumber, tokenText))
            return false;

        number = tokenText.getDoubleValue();
        return std::isfinite (number);   // a long run of digits reads as infinity
    }

    /** A real token, or inside brackets also a whole number: Normal 1 prints as .[1] and must read back. */
    static bool readNumberToken (lube::TokenStreamInternals& tokens, double& number)
    {
        if (readRealToken (tokens, number))
            return true;

        juce::String tokenText;

        if (! ControlScanner::readToken (tokens, decimalInteger, tokenText))
            return false;

        // No range check is needed here because the setter clamps: ".[5]" reads as 5.0 and is
        // stored as Normal 1.0.
        number = (double) ControlScanner::toSaturatedNumber (tokenText);
        return true;
    }

    static bool readIntegerToken (lube::TokenStreamInternals& tokens, int& number)
    {
        juce::String tokenText;

        if (! ControlScanner::readToken (tokens, decimalInteger, tokenText))
            return false;

        // The range is tested in 64 bits, before narrowing. "2147483648" is one above the int
        // maximum and is refused, and so is any saturated number, since 2^62 lies far outside int.
        const auto wide = ControlScanner::toSaturatedNumber (tokenText);

        // A number the value cannot hold is refused rather than silently changed.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return false;

        number = (int) wide;
        return true;
    }
};

//==============================================================================
namespace control_value_types
{

/** Six significant digits as juce::String prints a double ("2", "0.25"), but never in exponent notation,
    which the scanner does not read: 1e-07 prints 0.0000001, and 1.23457e+06 prints 1234570. with a dot,
    so that it reads back as the Real it is. */
juce::String formatNumber (double number)
{
    const juce::String general (number);
    // Without an "e" the general form is already plain decimal notation and is returned as it
    // stands.
    const auto e = general.indexOfChar ('e');

    if (e < 0)
        return general;

    const juce::String sign (general.startsWithChar ('-') ? "-" : "");
    const auto exponent = general.substring (e + 1).trimCharactersAtStart ("+").getIntValue();
    // The sign is cut off first so that only digits remain once the point is removed. For -2.5e-05
    // the sign is "-", the digits are "25" and the exponent is -5.
    const auto digits = general.substring (sign.length(), e).removeCharacters (".");

    // 1.23457e+06 has the digits "123457", which are padded to exponent + 1 = 7 places, giving
    // "1234570" before the dot is added.
    if (exponent >= 0)
        return sign + digits.paddedRight ('0', exponent + 1) + ".";

    // The first significant digit stands at decimal place -exponent, so -exponent - 1 zeros go
    // before it. With exponent -5 that is four zeros, and -2.5e-05 becomes -0.000025.
    return sign + "0." + juce::String::repeatedString ("0", -exponent - 1) + digits;
}

class TriggerType final : public ControlValue::Type
{
public:
    juce::String toString (const ControlValue&) const override { return "."; }

    bool parse (ControlValue& value, lube::TokenStreamInternals& tokens) const override
    {
        if (! ControlScanner::expectToken (tokens, dot))
            return false;

        // Assigning a whole new value, not just the kind, also drops any text the target held as a
        // String.
        value = ControlValue::trigger();
        return true;
    }

    // Two triggers are never equal: every applied Trigger counts as a change.
    int compare (const ControlValue&, const ControlValue&) const override { return -1; }
    bool hasValue() const override { return false; }
    // Nothing to write, as a Trigger has no content. The kind constructor therefore has to set the
    // kind itself.
    void reset (ControlValue&) const override {}
};

/** Base of the kinds with a minimum and a maximum. */
class ValueType : public ControlValue::Type
{
public:
    bool hasExtremes() const override { return true; }
};

class LogicType final : public ValueType
{
public:
    // These spellings must match the entries of the scanner's keyword table, because parse
    // recognises the keyword tokens and not the text.
    juce::String toString (const ControlValue& v) const override { return v.getLogic() ? "true" : "false"; }

    bool parse (ControlValue& value, lube::TokenStreamInternals& tokens) const override
    {
        if (ControlScanner::expectToken (tokens, keywordTrue))
            value.setLogic (true);
        else if (ControlScanner::expectToken (tokens, keywordFalse))
            value.setLogic (false);
        else
            return false;

        return true;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override { return compareNumbers (a.getLogic(), b.getLogic()); }
    void reset (ControlValue& v) const override { v.setLogic (false); }
    // The minimum is false and the maximum true, in line with the order used by compare.
    void setExtreme (ControlValue& v, bool maximum) const override { v.setLogic (maximum); }
};

/** Integer and Modifier: the same text and order, different kinds. */
class WholeNumberType : public ValueType
{
public:
    juce::String toString (const ControlValue& v) const override { return juce::String (v.getInteger()); }

    bool parse (ControlValue& value, lube::TokenStreamInternals& tokens) const override
    {
        int number = 0;

        // The value is written only after the number has passed the range test, so a refused
        // number leaves it unchanged.
        if (! readIntegerToken (tokens, number))
            return false;

        store (value, number);
        return true;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override { return compareNumbers (a.getInteger(), b.getInteger()); }
    void reset (ControlValue& v) const override { store (v, 0); }

    void setExtreme (ControlValue& v, bool maximum) const override
    {
        store (v, maximum ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min());
    }

protected:
    // Writes the number under the subclass's own kind. Parsing, resetting and extremes all pass
    // through here; a direct setInteger in this base would turn a Modifier into an Integer.
    virtual void store (ControlValue& value, int number) const = 0;
};

class IntegerType final : public WholeNumberType
{
    void store (ControlValue& value, int number) const override { value.setInteger (number); }
};

class ModifierType final : public WholeNumberType
{
    void store (ControlValue& value, int number) const override { value.setModifier (number); }
};

/** Normal, Polar and Real: a double, optionally bracketed and clamped. */
class DoubleType : public ValueType
{
public:
    // A token kind of 0 means no bracket on that side. The bounds serve only setExtreme and must
    // agree with the clamping in the matching setter.
    DoubleType (int openToken, int closeToken, const char* openText, const char* closeText, double low, double high)
        : open (openToken), close (closeToken), openString (openText), closeString (closeText), minimum (low), maximum (high) {}

    juce::String toString (const ControlValue& v) const override
    {
        return openString + formatNumber (v.getReal()) + closeString;
    }

    bool parse (ControlValue& value, lube::TokenStreamInternals& tokens) const override
    {
        if (open != 0 && ! ControlScanner::expectToken (tokens, open))
            return false;

        double number = 0.0;

        // Inside brackets the kind is already settled, so a whole number is accepted. Without them
        // only a real token will do, so "3000000000", too large for Integer, is refused and not
        // turned into a Real.
        if (! (open != 0 ? readNumberToken (tokens, number) : readRealToken (tokens, number)))
            return false;

        if (close != 0 && ! ControlScanner::expectToken (tokens, close))
            return false;

        // Stored only once the closing bracket has been seen, so an incomplete text such as
        // ".[0.5" does not touch the value.
        store (value, number);
        return true;
    }

    // Normal, Polar and Real share the payload's number member, so getReal serves all of them.
    int compare (const ControlValue& a, const ControlValue& b) const override { return compareDoubles (a.getReal(), b.getReal()); }
    void reset (ControlValue& v) const override { store (v, 0.0); }
    void setExtreme (ControlValue& v, bool toMaximum) const override { store (v, toMaximum ? maximum : minimum); }

protected:
    virtual void store (ControlValue& value, double number) const = 0;

private:
    int open, close;
    juce::String openString, closeString;
    double minimum, maximum;
};

class NormalType final : public DoubleType
{
public:
    NormalType() : DoubleType (dotBracket, closeBracket, ".[", "]", 0.0, 1.0) {}
private:
    void store (ControlValue& value, double number) const override { value.setNormal (number); }
};

class PolarType final : public DoubleType
{
public:
    PolarType() : DoubleType (dotBrace, closeBrace, ".{", "}", -1.0, 1.0) {}
private:
    void store (ControlValue& value, double number) const override { value.setPolar (number); }
};

class RealType final : public DoubleType
{
public:
    // The low bound is lowest() because min() of a double is the smallest positive normal number,
    // not the most negative one.
    RealType() : DoubleType (0, 0, "", "", std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()) {}
private:
    void store (ControlValue& value, double number) const override { value.setReal (number); }
};

class ScratchType final : public ControlValue::Type
{
public:
    juce::String toString (const ControlValue& v) const override
    {
        const auto s = v.getScratch();
        return "~{ " + flag (s.touch) + ", " + flag (s.move) + "," + flag (s.usePosition) + ","
             + juce::String (s.speed) + ", " + juce::String (s.position) + ", " + juce::String (s.timeStamp) + " }";
    }

    bool parse (ControlValue& value, lube::TokenStreamInternals& tokens) const override
    {
        if (! ControlScanner::expectToken (tokens, tilde) || ! ControlScanner::expectToken (tokens, openBrace))
            return false;

        // Fields are collected in a local record, so a failure halfway through leaves the value as
        // it was.
        ControlValue::ScratchData s;

        if (! readFlag (tokens, s.touch) || ! readFlag (tokens, s.move) || ! readFlag (tokens, s.usePosition)
            || ! readNumberToken (tokens, s.speed) || ! readNumberToken (tokens, s.position) || ! readNumberToken (tokens, s.timeStamp)
            || ! ControlScanner::expectToken (tokens, closeBrace))
            return false;

        value.setScratch (s);
        return true;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override
    {
        const auto x = a.getScratch(), y = b.getScratch();

        // The list is in order of priority and the first difference decides: time stamps 1.0 and
        // 2.0 give -1 whatever the positions are. All the comparisons are computed before the loop
        // starts.
        for (auto result : { compareDoubles (x.timeStamp, y.timeStamp), compareDoubles (x.position, y.position),
                             compareDoubles (x.speed, y.speed), compareNumbers (x.usePosition, y.usePosition),
                             compareNumbers (x.move, y.move), compareNumbers (x.touch, y.touch) })
            if (result != 0)
                return result;

        return 0;
    }

    // The default record is not all zeros: its speed is 1.0.
    void reset (ControlValue& v) const override { v.setScratch ({}); }

private:
    static juce::String flag (bool b) { return b ? "1" : "0"; }

    static bool readFlag (lube::TokenStreamInternals& tokens, bool& flagOut)
    {
        if (ControlScanner::expectToken (tokens, keywordTrue))
            flagOut = true;
        else if (ControlScanner::expectToken (tokens, keywordFalse))
            flagOut = false;
        else
            return false;

        return true;
    }
};

/** The text prints unquoted; it is read back from one identifier token (letters and digits), which is
    what mapping files and scripts use. Other texts have no readable form and are refused. */
class StringType final : public ControlValue::Type
{
public:
    juce::String toString (const ControlValue& v) const override
    {
        const auto* s = v.getString();
        // An unset text prints the same as an empty one, although compare tells the two apart.
        return s != nullptr ? *s : juce::String();
    }

    bool parse (ControlValue& value, lube::TokenStreamInternals& tokens) const override
    {
        juce::String word;

        if (! ControlScanner::readToken (tokens, identifier, word))
            return false;

        value.setString (word);
        return true;
    }

    int compare (const ControlValue& a, const ControlValue& b) const override
    {
        const auto* x = a.getString();
        const auto* y = b.getString();

        // Two null pointers mean that both texts are unset, which counts as equal.
        if (x == nullptr || y == nullptr)
            return x == y ? 0 : (x == nullptr ? 1 : -1);   // a set text orders before an unset one

        // Only the sign of the string comparison matters, so it is reduced to -1, 0 or 1.
        const auto c = x->compare (*y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    // Resetting leaves the text unset, so getString answers null afterwards.
    void reset (ControlValue& v) const override { v.setUnsetString(); }
};

} // namespace control_value_types

const ControlValue::Type* ControlValue::Type::forKind (int kind)
{
    // Built once on first use, even with several threads, and then shared; their methods are const
    // and keep no state between calls.
    static const control_value_types::TriggerType trigger;
    static const control_value_types::LogicType logic;
    static const control_value_types::IntegerType integer;
    static const control_value_types::NormalType normal;
    static const control_value_types::PolarType polar;
    static const control_value_types::RealType real;
    static const control_value_types::ScratchType scratch;
    static const control_value_types::StringType string;
    static const control_value_types::ModifierType modifier;
    // The position in this table is the Kind number, so the order must follow the enum and not the
    // declarations above. A new kind also needs numKinds and the names in kindName extended.
    static const Type* const table[numKinds] = { &trigger, &logic, &integer, &normal, &polar, &real, &scratch, &string, &modifier };

    return isValidKind (kind) ? table[kind] : nullptr;
}

//==============================================================================
ControlValue::ControlValue (int k)
{
    // For an invalid kind the members keep their defaults, which is None with no text.
    if (auto* type = Type::forKind (k))
    {
        // Set before reset because Trigger's reset writes nothing; without this line ControlValue
        // (Trigger) would stay None.
        kind = k;
        type->reset (*this);
    }
}

ControlValue::ControlValue (const ControlValue& other)
    : kind (other.kind),
      text (other.text)
{
    // Copies the whole union without asking which member is in use. This works because its members
    // are plain bool, int, double and a struct of those; a member that owns memory could not be
    // added to it.
    std::memcpy (&payload, &other.payload, sizeof (payload));
}

// Moving from an optional would leave it engaged, so exchange is used to clear it. The source
// keeps its kind and payload, and a moved-from String has an unset text.
ControlValue::ControlValue (ControlValue&& other) noexcept
    : kind (other.kind), text (std::exchange (other.text, std::nullopt))
{
    std::memcpy (&payload, &other.payload, sizeof (payload));
}

ControlValue& ControlValue::operator= (const ControlValue& other)
{
    if (this != &other)
    {
        // The copy is complete before this value changes, and the move that follows cannot throw.
        ControlValue copy (other);
        *this = std::move (copy);
    }

    return *this;
}

ControlValue& ControlValue::operator= (ControlValue&& other) noexcept
{
    kind = other.kind;
    text = std::exchange (other.text, std::nullopt);
    std::memcpy (&payload, &other.payload, sizeof (payload));
    return *this;
}

// Trigger has no setter, so it is built through the kind constructor.
ControlValue ControlValue::trigger()                  { return ControlValue (Trigger); }
ControlValue ControlValue::logic (bool v)             { ControlValue r; r.setLogic (v); return r; }
ControlValue ControlValue::integer (int v)            { ControlValue r; r.setInteger (v); return r; }
ControlValue ControlValue::normal (double v)          { ControlValue r; r.setNormal (v); return r; }
ControlValue ControlValue::polar (double v)           { ControlValue r; r.setPolar (v); return r; }
ControlValue ControlValue::real (double v)            { ControlValue r; r.setReal (v); return r; }
ControlValue ControlValue::scratch (const ScratchData& v) { ControlValue r; r.setScratch (v); return r; }
ControlValue ControlValue::string (const juce::String& v) { ControlValue r; r.setString (v); return r; }
ControlValue ControlValue::modifier (int v)           { ControlValue r; r.setModifier (v); return r; }

// Every setter for a kind other than String clears the text, so a value that stops being a String
// does not carry its old text along in later copies.
void ControlValue::setLogic (bool v)     { text.reset(); kind = Logic; payload.logic = v; }
void ControlValue::setInteger (int v)    { text.reset(); kind = Integer; payload.integer = v; }
// Shared by the double kinds. The finite check comes before any write, so a refused number leaves
// kind, text and payload alone. Otherwise setNormal (1.5) stores 1.0 and setPolar (-3.0) stores
// -1.0.
void ControlValue::setNumber (int numberKind, double v, double minimum, double maximum)
{
    // NaN would pass any clamp, and neither NaN nor an infinity has a text that reads back.
    if (! std::isfinite (v))
        return;

    // Negative zero means zero here, and its printed form would not read back.
    const auto clamped = juce::jlimit (minimum, maximum, v);
    text.reset();
    kind = numberKind;
    payload.number = clamped == 0.0 ? 0.0 : clamped;
}

void ControlValue::setNormal (double v)  { setNumber (Normal, v, 0.0, 1.0); }
void ControlValue::setPolar (double v)   { setNumber (Polar, v, -1.0, 1.0); }
// These bounds let every finite double through unchanged, so only the finite check has an effect.
void ControlValue::setReal (double v)    { setNumber (Real, v, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()); }

void ControlValue::setScratch (const ScratchData& v)
{
    // One non-finite field refuses the whole record, so position, time stamp and speed are never
    // stored in part. Finite values are not clamped.
    if (! (std::isfinite (v.position) && std::isfinite (v.timeStamp) && std::isfinite (v.speed)))
        return;

    text.reset();
    kind = Scratch;
    payload.scratch = v;
}
void ControlValue::setModifier (int v)   { text.reset(); kind = Modifier; payload.integer = v; }

void ControlValue::setString (const juce::String& v)
{
    // The payload keeps what an earlier kind left there, which does no harm because the String
    // type reads only the text.
    text = v;
    kind = String;
}

void ControlValue::setUnsetString()
{
    text.reset();
    kind = String;
}

const ControlValue::Type* ControlValue::getType() const
{
    return Type::forKind (kind);
}

void ControlValue::reset()
{
    // None has no type, so resetting it leaves it None.
    if (auto* type = getType())
        type->reset (*this);
}

bool ControlValue::hasExtremes() const
{
    return kindHasExtremes (kind);
}

void ControlValue::setMinimum()
{
    // An Integer becomes -2147483648, a Normal 0.0 and a Polar -1.0.
    if (auto* type = getType())
        type->setExtreme (*this, false);
}

void ControlValue::setMaximum()
{
    if (auto* type = getType())
        type->setExtreme (*this, true);
}

bool ControlValue::carriesValue (int k) noexcept
{
    // Looks at the kind alone, so a String with an unset text still counts. None is -1 and already
    // fails the first test.
    return isValidKind (k) && k != Trigger;
}

bool ControlValue::kindHasExtremes (int k)
{
    auto* type = Type::forKind (k);
    return type != nullptr && type->hasExtremes();
}

juce::String ControlValue::kindName (int k)
{
    // Indexed by Kind number, so the order must match the enum.
    static const char* const names[numKinds] = { "Trigger", "Logic", "Integer", "Normal", "Polar",
                                                 "Real", "Scratch", "String", "Modifier" };
    return isValidKind (k) ? juce::String (names[k]) : juce::String();
}

juce::String ControlValue::toString() const
{
    auto* type = getType();
    // The same spelling as the scanner's nil keyword, which parse turns back into no value.
    return type != nullptr ? type->toString (*this) : juce::String ("nil");
}

bool ControlValue::parse (lube::TokenStreamInternals& tokens)
{
    // Handled ahead of the loop because None has no Type that could parse it.
    if (ControlScanner::expectToken (tokens, keywordNil))
    {
        *this = ControlValue();
        return true;
    }

    // Kinds are tried in number order, so a whole number is taken as Integer (2) before Modifier
    // (8) is reached. For ".[0.5]" Trigger, Logic and Integer each decline the dotBracket token,
    // then Normal takes all three tokens. The type is never null here because k stays below
    // numKinds.
    for (int k = 0; k < numKinds; ++k)
        if (ControlScanner::attempt (tokens, [this, k, &tokens] { return Type::forKind (k)->parse (*this, tokens); }))
            return true;

    return false;
}

bool ControlValue::parse (const juce::String& textToParse)
{
    // The stream overload runs on a fresh value, which is moved here only on success. "true false"
    // fails because a token is left over after the first value.
    return ControlScanner::parseWholeInto (textToParse, *this);
}

bool ControlValue::operator== (const ControlValue& other) const
{
    // Equal content is not enough: Integer 1 and Modifier 1 differ.
    if (kind != other.kind)
        return false;

    auto* type = getType();
    // Two values without a kind are equal, whereas a Trigger does not equal even itself, so do not
    // use equality to find one.
    return type == nullptr || type->compare (*this, other) == 0;
}

bool ControlValue::operator< (const ControlValue& other) const
{
    // Values of different kinds order by kind number alone, so Logic true comes before Integer -5.
    if (kind != other.kind)
        return kind < other.kind;

    // All triggers are equivalent in the order, although no two are equal.
    if (kind == None || kind == Trigger)
        return false;

    // The type is not null here, since None has already returned. An ordered set that uses this
    // operator holds at most one Trigger.
    return getType()->compare (*this, other) < 0;
}

} // namespace control
