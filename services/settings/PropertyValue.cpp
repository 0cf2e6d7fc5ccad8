/*
 * Holds a setting's value as a variant whose active alternative is its kind, and turns it into
 * text and back. A change swaps or edits the payload inside a guarded block and then calls
 * changed(), which passes the news to the listeners. Text takes one of two ways in:
 * setFromString() reads leniently and notifies on a difference, while load() reads strictly, falls
 * back to a default and notifies whatever the outcome. Both keep the kind the value already has.
 * Methods call each other with the guard held, which works because juce::CriticalSection may be
 * entered again by the thread that owns it.
 */
#include "services/settings/PropertyValue.h"
#include "base/vice/XmlFromOutside.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace settings
{

namespace property_value_detail
{

using ChangedNotification = core::UnaryNotification<PropertyValue, PropertyValueListener, int,
                                                    &PropertyValueListener::propertyValueChangedAsync>;

// Has its own class because the enabled call takes the value by reference and carries no flags, so
// it does not have the shape of the method ChangedNotification wraps.
class EnabledChangedNotification : public core::Notification<PropertyValue, PropertyValueListener>
{
public:
    void apply (PropertyValue* value, PropertyValueListener* listener) override
    {
        listener->propertyValueEnabledChangedAsync (*value);
    }
};

// The result tells parseNumber(), and through it setFromString(), whether listeners need to hear
// of the text.
template <typename T>
bool assignIfDifferent (T& target, const T& newValue)
{
    if (target == newValue)
        return false;

    target = newValue;
    return true;
}

/** The text under the key, looking into the set's fallback sets as JUCE's getters do; nothing when
    no set holds the key. */
std::optional<juce::String> storedText (const juce::PropertySet& set, const juce::String& key)
{
    // The nearest set holding the key wins. Testing containsKey first keeps a key stored with an
    // empty text apart from a missing one; getValue alone gives an empty string for both.
    for (const auto* s = &set; s != nullptr; s = s->getFallbackPropertySet())
        if (s->containsKey (key))
            return s->getValue (key);

    return std::nullopt;
}

/** The trimmed text's UTF-8 without one leading "+" (which std::from_chars refuses). */
std::string numberText (const juce::String& text)
{
    auto bytes = text.trim().toStdString();

    // "+5" becomes "5". "+-5" keeps its plus and is refused by the parser; stripping it would let
    // the text pass as -5.
    if (bytes.size() > 1 && bytes[0] == '+' && bytes[1] != '-')
        bytes.erase (0, 1);

    return bytes;
}

/** The whole text as an int; nothing for junk, a fraction or a number out of range. */
std::optional<int> parseStrictInt (const juce::String& text)
{
    const auto bytes = numberText (text);
    int parsed = 0;
    const auto [end, error] = std::from_chars (bytes.data(), bytes.data() + bytes.size(), parsed);

    // Checking the end position refuses trailing text: "12px" parses as 12 but stops at the "p",
    // so nothing is returned. "2147483648" fails through the error code.
    if (error != std::errc() || end != bytes.data() + bytes.size())
        return std::nullopt;

    return parsed;
}

/** Any integer text (not 0 is true), as settings have always been written. */
std::optional<bool> parseStrictBool (const juce::String& text)
{
    // "2" reads as true and "0" as false; a word such as "true" is no integer and gives nothing.
    if (const auto parsed = parseStrictInt (text))
        return *parsed != 0;

    return std::nullopt;
}

/** The whole text as a finite decimal number; nothing for junk, NaN, infinities, hexadecimal forms
    or numbers out of range. */
std::optional<double> parseStrictDouble (const juce::String& text)
{
    const auto bytes = numberText (text);

    // std::from_chars would accept "inf" and "nan", so letters other than the exponent's are
    // refused before it runs.
    if (bytes.empty() || bytes.find_first_not_of ("0123456789.eE-+") != std::string::npos)
        return std::nullopt;

    double parsed = 0.0;
    const auto [end, error] = std::from_chars (bytes.data(), bytes.data() + bytes.size(), parsed);

    // "1.2.3" passes the character test, but parsing stops at the second point and the end check
    // refuses it.
    if (error != std::errc() || end != bytes.data() + bytes.size() || ! std::isfinite (parsed))
        return std::nullopt;

    return parsed;
}

/** A typed number read as the toolkit reads one, its leading number or 0 for none, without its
    reader: an exponent of many digits overflowed that reader's integer. The words of NaN and the
    infinities are no number (0), as that reader took them; a number beyond a double's range is
    nothing. */
std::optional<double> parseLeadingDouble (const juce::String& text)
{
    const auto bytes = numberText (text);
    double parsed = 0.0;
    // The end position is not checked, so "3.5 dB" reads as 3.5, unlike in parseStrictDouble().
    const auto [end, error] = std::from_chars (bytes.data(), bytes.data() + bytes.size(), parsed);

    // Separates a number too large to hold, such as "1e999", from text without a number: the first
    // leaves the caller's value alone, the second becomes 0.
    if (error == std::errc::result_out_of_range)
        return std::nullopt;

    return error == std::errc() && std::isfinite (parsed) ? parsed : 0.0;
}

/** The parsed stored text; the fallback when there is none, or when it does not parse (then fits
    becomes false). */
template <typename T>
T storedOrFallback (const std::optional<juce::String>& stored, std::optional<T> (*parse) (const juce::String&),
                    T fallback, bool& fits)
{
    // A missing text leaves fits untouched, so the caller must set it to true beforehand; a
    // default taken for want of a stored text does not count as a misfit.
    if (! stored.has_value())
        return fallback;

    const auto parsed = parse (*stored);
    fits = parsed.has_value();
    return parsed.value_or (fallback);
}

} // namespace property_value_detail

/** Holds the value's guard, when it has one. */
class PropertyValue::Lock
{
public:
    // Without a guard the lock does nothing, and the caller must keep the value to one thread.
    explicit Lock (const PropertyValue& value) noexcept : guard (value.guard)
    {
        if (guard != nullptr)
            guard->enter();
    }

    ~Lock()
    {
        if (guard != nullptr)
            guard->exit();
    }

private:
    // Copied from the value on construction, so that enter and exit reach the same section even if
    // the value's guard pointer is set in between. Not owned.
    juce::CriticalSection* guard;

    JUCE_DECLARE_NON_COPYABLE (Lock)
};

PropertyValue::PropertyValue (bool value) : payload (value) {}
PropertyValue::PropertyValue (int value) : payload (value) {}
PropertyValue::PropertyValue (double value) : payload (value) {}
PropertyValue::PropertyValue (const juce::String& value) : payload (value) {}
// Without this overload a string literal would turn into a bool, since a pointer converts to bool
// ahead of a conversion to juce::String.
PropertyValue::PropertyValue (const char* value) : payload (juce::String (value)) {}
PropertyValue::PropertyValue (const CustomPropertyValue& value)
    : payload (std::unique_ptr<CustomPropertyValue> (value.clone())) {}

PropertyValue::PropertyValue (const PropertyValue& other)
    : core::Notifier<PropertyValue, PropertyValueListener> (other)
{
    // The other value's guard is the one needed: the new object is not shared yet and has none.
    // The payload is copied in the body, not in the initialiser list, so that the guard is already
    // held.
    const Lock lock (other);
    payload = copyOf (other.payload);
}

PropertyValue& PropertyValue::operator= (const PropertyValue& other)
{
    if (&other != this)
    {
        // The copy is finished before this value changes, so a clone that throws leaves it as it
        // was. The copy has no listeners, so only this value's hear of the swap, and the old
        // payload dies with the copy.
        PropertyValue copy (other);
        swap (copy);
    }

    return *this;
}

PropertyValue::~PropertyValue() = default;

PropertyValue::Payload PropertyValue::copyOf (const Payload& payload)
{
    // The unique_ptr alternative makes the variant itself uncopyable, so custom objects are cloned
    // and the plain kinds copied.
    return std::visit ([] (const auto& held) -> Payload
    {
        if constexpr (std::is_same_v<std::decay_t<decltype (held)>, std::unique_ptr<CustomPropertyValue>>)
            return std::unique_ptr<CustomPropertyValue> (held->clone());
        else
            return held;
    }, payload);
}

PropertyValue::Type PropertyValue::getType() const
{
    const Lock lock (*this);
    // The enum must list the kinds in the order of the Payload alternatives: an int is alternative
    // 2, and Int is 2. Reordering one without the other mislabels every value.
    return (Type) payload.index();
}

bool PropertyValue::getBool() const
{
    // Goes through the double and not the int, so 0.25 is true although getInt() rounds it to 0. A
    // NaN is true as well, being unequal to 0.
    return getDouble() != 0.0;
}

int PropertyValue::getInt() const
{
    const Lock lock (*this);

    // Limited before rounding because a double outside the int range cannot be converted: 3e9
    // gives 2147483647. NaN and infinities give 0.
    if (const auto* d = std::get_if<double> (&payload))
        return std::isfinite (*d) ? juce::roundToInt (juce::jlimit (-2147483648.0, 2147483647.0, *d)) : 0;

    if (const auto* i = std::get_if<int> (&payload))
        return *i;

    if (const auto* b = std::get_if<bool> (&payload))
        return *b ? 1 : 0;

    return 0;
}

double PropertyValue::getDouble() const
{
    const Lock lock (*this);

    if (const auto* d = std::get_if<double> (&payload))
        return *d;

    if (const auto* i = std::get_if<int> (&payload))
        return *i;

    if (const auto* b = std::get_if<bool> (&payload))
        return *b ? 1.0 : 0.0;

    return 0.0;
}

juce::String PropertyValue::getString() const
{
    const Lock lock (*this);
    const auto* text = std::get_if<juce::String> (&payload);
    return text != nullptr ? *text : juce::String();
}

const CustomPropertyValue* PropertyValue::getCustom() const
{
    const Lock lock (*this);
    const auto* custom = std::get_if<std::unique_ptr<CustomPropertyValue>> (&payload);
    // The guard is released on return, so it covers the object only while the caller holds it too,
    // as toString() and save() do.
    return custom != nullptr ? custom->get() : nullptr;
}

void PropertyValue::replace (Payload newPayload)
{
    {
        const Lock lock (*this);
        // The old payload moves into the parameter and is destroyed after the guard is released
        // and the listeners are told.
        std::swap (payload, newPayload);
    }

    changed (0);
}

void PropertyValue::setBool (bool value)                   { replace (value); }
void PropertyValue::setInt (int value)                     { replace (value); }
void PropertyValue::setDouble (double value)               { replace (value); }
void PropertyValue::setString (const juce::String& value)  { replace (value); }
void PropertyValue::setCustom (const CustomPropertyValue& value) { replace (std::unique_ptr<CustomPropertyValue> (value.clone())); }
void PropertyValue::clear()                                { replace (std::monostate()); }

void PropertyValue::swap (PropertyValue& other)
{
    {
        const Lock lock (*this);
        const Lock otherLock (other);
        std::swap (payload, other.payload);
    }

    // Sent once both payloads are in place, so a listener of either value sees the finished
    // exchange.
    changed (0);
    other.changed (0);
}

bool PropertyValue::differs (const PropertyValue& other) const
{
    const Lock lock (*this);
    const Lock otherLock (other);

    // Equal indices from here on make each std::get on the other payload valid.
    if (payload.index() != other.payload.index())
        return true;

    if (const auto* d = std::get_if<double> (&payload))
    {
        const auto otherDouble = std::get<double> (other.payload);
        return *d != otherDouble || std::isnan (*d) || std::isnan (otherDouble);
    }

    if (const auto* custom = std::get_if<std::unique_ptr<CustomPropertyValue>> (&payload))
        return (*custom)->toString() != std::get<std::unique_ptr<CustomPropertyValue>> (other.payload)->toString();

    return std::visit ([&other] (const auto& plain)
    {
        using T = std::decay_t<decltype (plain)>;

        // Doubles and custom kinds have returned above, so the other branch stands for two values
        // of kind None, which do not differ.
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, juce::String>)
            return plain != std::get<T> (other.payload);
        else
            return false;
    }, payload);
}

bool PropertyValue::hasSameType (const PropertyValue& other) const
{
    const Lock lock (*this);
    const Lock otherLock (other);

    if (payload.index() != other.payload.index())
        return false;

    // The kinds match here, so a custom object on this side means there is one on the other side
    // to dereference.
    const auto* custom = getCustom();
    return custom == nullptr || custom->hasSameType (*other.getCustom());
}

juce::String PropertyValue::getTypeName() const
{
    const Lock lock (*this);

    switch (getType())
    {
        case Bool:   return "bool";
        case Int:    return "int";
        case Double: return "double";
        case String: return "string";
        case Custom: return getCustom()->getTypeName();
        case None:   break;
    }

    return {};
}

bool PropertyValue::hasTypeName (const juce::String& name) const
{
    const Lock lock (*this);

    if (const auto* custom = getCustom())
        return custom->hasTypeName (name);

    // A value of kind None has an empty type name and so matches just an empty name.
    return getTypeName() == name;
}

juce::String PropertyValue::toString() const
{
    const Lock lock (*this);

    switch (getType())
    {
        case Bool:   return getBool() ? "1" : "0";
        case Int:    return juce::String (getInt());
        case Double: return juce::String (getDouble());
        case String: return getString();
        case Custom: return getCustom()->toString();
        case None:   break;
    }

    return {};
}

// Edits the payload in place and returns whether to notify; it does not notify itself, so that
// setFromString() can do so after the guard is released.
bool PropertyValue::parseNumber (const juce::String& text)
{
    const Lock lock (*this);

    if (auto* b = std::get_if<bool> (&payload))
        return property_value_detail::assignIfDifferent (*b, text.getIntValue() != 0);

    // Text without a leading number reads as 0, so "abc" sets an int of 5 to 0, where load() would
    // take the fallback.
    if (auto* i = std::get_if<int> (&payload))
        return property_value_detail::assignIfDifferent (*i, text.getIntValue());

    if (auto* d = std::get_if<double> (&payload))
    {
        const auto parsed = property_value_detail::parseLeadingDouble (text);

        // Within the double epsilon counts as unchanged; a NaN never does.
        if (! parsed.has_value() || std::abs (*parsed - *d) <= std::numeric_limits<double>::epsilon())
            return false;

        *d = *parsed;
        return true;
    }

    if (auto* s = std::get_if<juce::String> (&payload))
        return property_value_detail::assignIfDifferent (*s, text);

    if (auto* custom = std::get_if<std::unique_ptr<CustomPropertyValue>> (&payload))
    {
        (*custom)->fromString (text);
        return true;
    }

    return false;
}

void PropertyValue::setFromString (const juce::String& text)
{
    if (parseNumber (text))
        changed (0);
}

bool PropertyValue::load (const juce::String& key, const juce::PropertySet& set, const PropertyValue& fallback)
{
    using namespace property_value_detail;

    // Looked up before the guard is taken, so other threads reading the value do not wait for the
    // search through the sets.
    const auto stored = storedText (set, key);
    auto fits = true;

    {
        const Lock lock (*this);

        switch (getType())
        {
            case Bool:   payload = storedOrFallback (stored, parseStrictBool, fallback.isSet() && fallback.getBool(), fits); break;
            // With "1.5" stored and a fallback of 7, parsing stops at the point, the value becomes
            // 7 and fits false. The fallback is read through a converting getter, so it may be of
            // another numeric kind.
            case Int:    payload = storedOrFallback (stored, parseStrictInt, fallback.getInt(), fits); break;
            case Double: payload = storedOrFallback (stored, parseStrictDouble, fallback.getDouble(), fits); break;
            case String: payload = stored.value_or (fallback.getString()); break;
            case Custom: loadCustom (stored.value_or (juce::String()), fallback); break;
            case None:   break;
        }
    }

    changed (0);
    return fits;
}

// Needs the guard held and a payload of kind Custom; std::get throws for any other.
void PropertyValue::loadCustom (const juce::String& text, const PropertyValue& fallback)
{
    auto& custom = std::get<std::unique_ptr<CustomPropertyValue>> (payload);

    // An empty stored text counts as a missing one. The last branch asks the current object for
    // its default and clones that before reset() destroys the object.
    if (text.isNotEmpty())
        custom->fromString (text);
    else if (const auto* fallbackCustom = fallback.getCustom())
        custom.reset (fallbackCustom->clone());
    else
        custom.reset (custom->getDefault().clone());
}

void PropertyValue::save (const juce::String& key, juce::PropertySet& set) const
{
    const Lock lock (*this);

    switch (getType())
    {
        case Bool:   set.setValue (key, getBool()); break;
        case Int:    set.setValue (key, getInt()); break;
        case Double: set.setValue (key, getDouble()); break;
        case String: set.setValue (key, getString()); break;
        case Custom: set.setValue (key, getCustom()->toString()); break;
        // An entry already stored under the key stays as it is.
        case None:   break;
    }
}

std::unique_ptr<juce::XmlElement> PropertyValue::createXml (const juce::String& key) const
{
    // A scratch set gives the XML the same text that save() would store, without touching real
    // settings.
    juce::PropertySet scratch;
    save (key, scratch);
    return vice::parseXmlFromOutside (scratch.getValue (key));
}

void PropertyValue::setEnabled (bool shouldBeEnabled)
{
    // The exchange swaps and compares in one step, so when two threads set the same new flag just
    // one of them notifies.
    if (enabled.exchange (shouldBeEnabled) == shouldBeEnabled)
        return;

    const Lock lock (*this);
    property_value_detail::EnabledChangedNotification notification;
    notify (this, notification);
}

void PropertyValue::changed (int flags)
{
    // Under the guard: another thread may notify while the message thread adds or removes listeners.
    const Lock lock (*this);
    property_value_detail::ChangedNotification notification (flags);
    // On the message thread the listeners run inside this call with the guard held; one that reads
    // the value enters it again.
    notify (this, notification);
}

void PropertyValue::sendChangeTo (PropertyValueListener& listener)
{
    // Bypasses the listener list, so the listener need not be registered.
    listener.propertyValueChangedAsync (this, 0);
}

void PropertyValue::addListener (PropertyValueListener* listener)
{
    const Lock lock (*this);
    // The qualified name reaches the notifier's version; a plain call would recurse into this
    // method.
    core::Notifier<PropertyValue, PropertyValueListener>::addListener (listener);
}

void PropertyValue::removeListener (PropertyValueListener* listener)
{
    const Lock lock (*this);
    core::Notifier<PropertyValue, PropertyValueListener>::removeListener (listener);
}

} // namespace settings
