#pragma once

namespace mapped
{

class PopupWindow;

/** Told when the user closes a chip's popup window. */
class PopupWindowListener
{
public:
    virtual ~PopupWindowListener() = default;
    virtual void popupWindowClosed (PopupWindow*) {}
};

} // namespace mapped
