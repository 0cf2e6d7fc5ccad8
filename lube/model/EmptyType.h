/*
 * Supplies neutral answers for the operations of Type, arranged in groups: a capability query such
 * as isEditable comes first, and the operations that depend on it follow. A derived type that
 * turns a query to true has to override the operations of that group too, as DateType does with
 * createEditor and isEditorOf. Payloads and output arguments are left untouched here.
 */
#pragma once

#include "lube/model/Type.h"

namespace lube
{

/** A type that supports nothing: every query answers no and every operation does nothing.
    Every concrete type derives from it and overrides only what it supports. */
class EmptyType : public Type
{
public:
    bool isObservable() const override { return false; }
    void addObjectListener (ValueData&, ObjectListener*) const override {}
    void removeObjectListener (ValueData&, ObjectListener*) const override {}

    bool isComparable() const override { return false; }
    bool areComparable (const ValueData&, const ValueData&) const override { return false; }
    // Zero also stands for equal in the usual three-way convention, so the result tells something
    // only once areComparable has said yes.
    int compare (const ValueData&, const ValueData&) const override { return 0; }

    bool isEditable() const override { return false; }
    ValueEditor* createEditor() const override { return nullptr; }
    bool isEditorOf (const ValueData&, ValueEditor*) const override { return false; }

    bool isEnumerable() const override { return false; }
    Index getStateCount() const override { return 0; }
    // Gives position 0 and not Index::none, which is -1, so isNone() on the result is false
    // although getStateCount reports no states.
    Index getStateIndex (const ValueData&) const override { return 0; }
    void setStateIndex (ValueData&, Index) const override {}

    bool isLogic() const override { return false; }
    bool getLogic (const ValueData&) const override { return false; }
    void setLogic (ValueData&, bool) const override {}

    bool isNumeric() const override { return false; }
    // The range keeps whatever the caller put in it, so it holds no domain unless isNumeric is
    // true.
    void getDomain (const ValueData&, Range<double>&) const override {}
    double toNumber (const ValueData&) const override { return 0.0; }
    bool fromNumber (ValueData&, double) const override { return false; }
    core::Owned<NumberFormatter> createNumberFormatter() const override { return {}; }

    bool isPresentable() const override { return false; }
    void measure (const ValueData&, Extent&, const Style&) const override {}
    void present (const ValueData&, juce::Graphics&, const juce::Rectangle<int>&, const juce::Rectangle<int>&,
                  const Style&) const override {}
    ValueViewer* createViewer (const ValueData&) const override { return nullptr; }

    bool isPrettyPrintable() const override { return false; }
    juce::String prettyPrint (const ValueData&) const override { return {}; }

    bool isClassifiable() const override { return false; }
    Classifier* createClassifier() const override { return nullptr; }

    bool isSearchable() const override { return false; }
    bool matches (const ValueData&, const TextSearch&) const override { return false; }

    bool isSerializable() const override { return false; }
    juce::String toText (const ValueData&) const override { return {}; }
    // Refuses without reading a token, so the stream stays where it was for the caller.
    bool fromText (ValueData&, core::Ref<TokenStreamInternals>&) const override { return false; }
};

} // namespace lube
