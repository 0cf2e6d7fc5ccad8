#pragma once

#include "lube/model/Value.h"
#include "lube/ui/ValueEditor.h"

namespace lube_test
{

/** Counts a value's notifications; removes itself when it goes. */
class ValueProbe : public lube::ValueListener
{
public:
    explicit ValueProbe (lube::Value& v) : value (v) { value.addListener (this); }
    ~ValueProbe() override { value.removeListener (this); }

    void valueTypeChanged (lube::Value*) override { ++typeChanges; }
    void valueChanged (lube::Value*) override     { ++changes; }

    lube::Value& value;
    int typeChanges = 0;
    int changes = 0;
};

/** Counts an editor's editingFinished notifications; removes itself when it goes. */
class FinishProbe : public lube::ValueEditorListener
{
public:
    explicit FinishProbe (lube::ValueEditor& e) : editor (e) { editor.addEditorListener (this); }
    ~FinishProbe() override { editor.removeEditorListener (this); }

    void editingFinished (lube::ValueEditor&) override { ++finished; }

    lube::ValueEditor& editor;
    int finished = 0;
};

/** A new shared value. */
template <typename Native>
core::Ref<lube::Value> makeValue (Native native)
{
    return core::Ref<lube::Value> (new lube::Value (native));
}

/** A new shared value of the string type T, built from the text by T's initialise rule. */
template <typename T>
core::Ref<lube::Value> makeText (const juce::String& text)
{
    core::Ref<lube::Value> value (new lube::Value());
    value->setTypedData (T::getInstance(), [&text] (lube::ValueData& data, bool) { T::getInstance().initialise (data, text); });
    return value;
}

/** A new shared value of the boolean type T. */
template <typename T>
core::Ref<lube::Value> makeBool (bool state)
{
    core::Ref<lube::Value> value (new lube::Value());
    value->setTypedData (T::getInstance(), [state] (lube::ValueData& data, bool) { T::getInstance().setLogic (data, state); });
    return value;
}

} // namespace lube_test
