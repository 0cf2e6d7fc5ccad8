#pragma once

namespace mapping
{

class ParameterEditor;

/** Hears the value changes of a parameter editor, whether the user made them or an asynchronous set. */
class ParameterEditorListener
{
public:
    virtual ~ParameterEditorListener() = default;
    virtual void parameterChanged (ParameterEditor* editor) = 0;
};

} // namespace mapping
