#pragma once

namespace lube
{

class FocusNotifier;

/** Hears a focus notifier: its subject gained or lost the focus. */
class FocusListener
{
public:
    virtual ~FocusListener() = default;

    virtual void focusEntered (FocusNotifier* notifier) = 0;
    virtual void focusLeft (FocusNotifier* notifier) = 0;
};

} // namespace lube
