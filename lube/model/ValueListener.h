#pragma once

namespace lube
{

class Value;

/** Told about changes of a lube::Value, on the thread that changed it. */
class ValueListener
{
public:
    virtual ~ValueListener() = default;

    /** After the value took a different type or its observed object changed. */
    virtual void valueTypeChanged (Value* value) = 0;

    /** After every change of the value. */
    virtual void valueChanged (Value* value) = 0;
};

} // namespace lube
