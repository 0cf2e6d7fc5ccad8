#pragma once

#include "lube/model/EmptyType.h"
#include "lube/ui/SerializableValueViewer.h"

namespace lube_test
{

/** A type of plain 32-bit data with no capabilities at all. */
struct BlankType : public lube::EmptyType
{
    static const BlankType& getInstance() { static const BlankType instance; return instance; }

    void copy (const lube::ValueData& source, lube::ValueData& target) const override { target = source; }
    void destroy (lube::ValueData& payload) const override { payload.clear(); }
};

/** Shown only by its text form, "blank". */
struct SerialOnlyType : public BlankType
{
    static const SerialOnlyType& getInstance() { static const SerialOnlyType instance; return instance; }

    bool isSerializable() const override { return true; }
    juce::String toText (const lube::ValueData&) const override { return "blank"; }
};

/** Presentable through a viewer of its own making (a text-form viewer, named "own"). */
struct OwnViewerType : public SerialOnlyType
{
    static const OwnViewerType& getInstance() { static const OwnViewerType instance; return instance; }

    bool isPresentable() const override { return true; }

    lube::ValueViewer* createViewer (const lube::ValueData&) const override
    {
        auto* viewer = new lube::SerializableValueViewer();
        viewer->setName ("own");
        return viewer;
    }
};

/** A new shared value of one of the test types. */
template <typename T>
core::Ref<lube::Value> makeTestValue()
{
    core::Ref<lube::Value> value (new lube::Value());
    value->setTypedData (T::getInstance(), [] (lube::ValueData& data, bool) { data.set<std::int32_t> (1); });
    return value;
}

} // namespace lube_test
