#pragma once

namespace lube
{

class ValueEditor;

/** Told when the user has finished an edit in a value editor. */
class ValueEditorListener
{
public:
    virtual ~ValueEditorListener() = default;
    virtual void editingFinished (ValueEditor& editor) = 0;
};

} // namespace lube
