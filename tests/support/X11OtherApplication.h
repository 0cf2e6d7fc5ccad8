#pragma once

struct _XDisplay;

namespace test_support
{

/** Another application on the test's display, as far as the code under test can tell: a mapped
    window on an X connection of its own that can take the keyboard focus, so that the keys typed
    meanwhile go to it. Made, used and destroyed on the test's thread. */
class X11OtherApplication
{
public:
    X11OtherApplication();
    ~X11OtherApplication();

    X11OtherApplication (const X11OtherApplication&) = delete;
    X11OtherApplication& operator= (const X11OtherApplication&) = delete;

    bool isOpen() const noexcept { return window != 0; }

    /** Takes the X server's keyboard focus; true once the server has given it. */
    bool takeKeyboardFocus();

private:
    _XDisplay* display = nullptr;
    unsigned long window = 0;
};

} // namespace test_support
