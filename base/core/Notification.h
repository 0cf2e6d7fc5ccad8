#pragma once

#include <juce_core/juce_core.h>

#include <type_traits>

namespace core
{

/** A call that a core::Notifier makes on each of its listeners.
    The subject builds one on its stack and hands it to notify(); every listener gets the same object. */
template <typename Subject, typename Listener>
class Notification
{
public:
    virtual ~Notification() = default;
    virtual void apply (Subject* subject, Listener* listener) = 0;
};

/** Calls `method` with the subject. */
template <typename Subject, typename Listener, void (Listener::*method) (Subject*)>
class NullaryNotification : public Notification<Subject, Listener>
{
public:
    void apply (Subject* subject, Listener* listener) override { (listener->*method) (subject); }

private:
    JUCE_LEAK_DETECTOR (NullaryNotification)
};

/** Calls `method` with the subject and an argument copied when the notification is built. */
template <typename Subject, typename Listener, typename Arg, void (Listener::*method) (Subject*, Arg)>
class UnaryNotification : public Notification<Subject, Listener>
{
public:
    explicit UnaryNotification (const std::remove_cvref_t<Arg>& argument) : arg (argument) {}

    void apply (Subject* subject, Listener* listener) override { (listener->*method) (subject, arg); }

private:
    std::remove_cvref_t<Arg> arg;

    JUCE_LEAK_DETECTOR (UnaryNotification)
};

/** Calls `method` with the subject and two arguments copied when the notification is built. */
template <typename Subject, typename Listener, typename Arg1, typename Arg2,
          void (Listener::*method) (Subject*, Arg1, Arg2)>
class BinaryNotification : public Notification<Subject, Listener>
{
public:
    BinaryNotification (const std::remove_cvref_t<Arg1>& argument1, const std::remove_cvref_t<Arg2>& argument2)
        : arg1 (argument1), arg2 (argument2) {}

    void apply (Subject* subject, Listener* listener) override { (listener->*method) (subject, arg1, arg2); }

private:
    std::remove_cvref_t<Arg1> arg1;
    std::remove_cvref_t<Arg2> arg2;

    JUCE_LEAK_DETECTOR (BinaryNotification)
};

} // namespace core
