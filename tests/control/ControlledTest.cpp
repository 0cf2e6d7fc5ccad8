/*
 * Tests Controlled, the base class that registers commands under addresses and applies actions to
 * them through bound member functions. Widget registers one command for each kind under test and
 * records what reaches its setters. The dispatch helper sends an action to a starting object, from
 * which it may travel along the chain of next controllables until one handles it. The rest covers
 * reading values back, disabled objects, the limits on walking a chain, and the bridge to JUCE
 * application commands.
 */
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "control/Modifiers.h"

#include <gtest/gtest.h>

namespace controlled_test
{

using namespace control;

/** An engine-like object with a command of every bindable kind. */
class Widget : public Controlled
{
public:
    explicit Widget (int deviceNumber = 1, Controllable* next = nullptr) : Controlled (next)
    {
        setFamily (FamilyIndex (3), DeviceIndex ((std::uint32_t) deviceNumber), "Widget");
        // The control is handed over in an Owned and bound to this object by raw pointer, so a
        // Widget must stay at its address while its controls are in use. The returned address is
        // what the tests dispatch to.
        fire = addControl (core::Owned<Control> (new TriggerMethodInputControl<Widget> (this, &Widget::onFire)),
                           ControlIndex (1), "Fire", "Fire", ioIn);
        level = addControl (core::Owned<Control> (new NormalMethodValueControl<Widget> (this, &Widget::setLevel, &Widget::getLevel)),
                            ControlIndex (2), "Level", "Level", ioInOut);
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<Widget> (this, &Widget::setCount, &Widget::getCount)),
                            ControlIndex (3), "Count", "", ioInOut);
        pan = addControl (core::Owned<Control> (new PolarMethodInputControl<Widget> (this, &Widget::setPan)),
                          ControlIndex (4), "Pan", "Pan", ioIn);
        gain = addControl (core::Owned<Control> (new NormalMethodOutputControl<Widget> (this, &Widget::getGain)),
                           ControlIndex (5), "Gain", "Gain", ioOut);
        label = addControl (core::Owned<Control> (new StringMethodValueControl<Widget> (this, &Widget::setLabel, &Widget::getLabel)),
                            ControlIndex (6), "Label", "Label", ioInOut);
        armed = addControl (core::Owned<Control> (new LogicMethodValueControl<Widget> (this, &Widget::setArmed, &Widget::getArmed)),
                            ControlIndex (7), "Armed", "Armed", ioInOut);
        // This command has no Control object behind it, only a registration as an output trigger.
        denied = addOutputTrigger (ControlIndex (8), "Denied", "Denied");
        // Steps shares its setter with Count but has no getter, which is why an increment behaves
        // differently on the two.
        steps = addControl (core::Owned<Control> (new IntegerMethodInputControl<Widget> (this, &Widget::setCount)),
                            ControlIndex (9), "Steps", "Steps", ioIn);
    }

    void onFire() { ++fired; }
    // Counting the calls exposes a write even if it repeats the value already there.
    void setLevel (double v) { levelValue = v; ++levelWrites; }
    double getLevel() { return levelValue; }
    void setCount (int v) { countValue = v; }
    int getCount() { return countValue; }
    void setPan (double v) { panValue = v; }
    // 1.4 lies outside the range of a Normal, so that reading Gain has something to clamp.
    double getGain() { return 1.4; }
    void setLabel (const juce::String& s) { labelValue = s; }
    juce::String getLabel() { return labelValue; }
    void setArmed (bool b) { armedValue = b; }
    bool getArmed() { return armedValue; }

    ControlAddress fire, level, count, pan, gain, label, armed, denied, steps;
    int fired = 0, levelWrites = 0, countValue = 0;
    double levelValue = 0.0, panValue = 0.0;
    juce::String labelValue;
    bool armedValue = false;
};

// Sends the action with no modifiers held. The result tells whether an object handled it, be it
// the start itself or one further along its chain.
bool dispatch (Controllable& start, const ControlAddress& address, const ControlAction& action)
{
    const Modifiers none;
    return start.dispatchCommand (ControlCommand (address, action), none);
}

TEST (Controlled, RegistersCommandsWithTheirAddresses)
{
    Widget w (2);
    // Family, device and control number print in hexadecimal, with an empty field between the last
    // two.
    EXPECT_EQ (w.steps.toString(), "@ctl[0x3][0x2][][0x9]");
    EXPECT_EQ (w.getNumControls(), 9);

    ControlDescription d;
    ASSERT_TRUE (w.describeControl (w.level, d));
    EXPECT_EQ (d.identifier, "Level");
    EXPECT_EQ (d.familyName, "Widget");
    EXPECT_EQ (d.kind, ControlValue::Normal);
    EXPECT_EQ (d.ioMode, ioInOut);
    EXPECT_TRUE (d.enabled && d.alert && ! d.ticked && ! d.hidden);
    // Indexes count from 0 in order of registration, so index 7 is Denied, which has control
    // number 8. With nine commands, index 9 is the first one past the end.
    ASSERT_TRUE (w.getControlDescription (7, d));
    EXPECT_EQ (d.address, w.denied);
    EXPECT_EQ (d.kind, ControlValue::Trigger);
    EXPECT_FALSE (w.getControlDescription (9, d));
    EXPECT_FALSE (w.getControlDescription (-1, d));
}

TEST (Controlled, AppliesActionsThroughItsControls)
{
    Widget w;
    EXPECT_TRUE (dispatch (w, w.fire, ControlAction::triggerAction()));
    EXPECT_TRUE (dispatch (w, w.fire, ControlAction::triggerAction()));
    EXPECT_EQ (w.fired, 2);   // every trigger reaches the owner

    // An increment reads the current number through the getter and writes the sum back: 0, 1, 2.
    EXPECT_TRUE (dispatch (w, w.count, ControlAction::incrementAction()));
    EXPECT_TRUE (dispatch (w, w.count, ControlAction::incrementAction()));
    EXPECT_EQ (w.countValue, 2);

    // The first addition gives 0.75. The second would give 1.5 and is held at the upper end of a
    // Normal, 1.
    EXPECT_TRUE (dispatch (w, w.level, ControlAction (ControlAction::addNormalType, ControlValue::normal (0.75))));
    EXPECT_TRUE (dispatch (w, w.level, ControlAction (ControlAction::addNormalType, ControlValue::normal (0.75))));
    EXPECT_EQ (w.levelValue, 1.0);

    EXPECT_TRUE (dispatch (w, w.pan, ControlAction (ControlAction::setPolarType, ControlValue::polar (-0.5))));
    EXPECT_EQ (w.panValue, -0.5);
    EXPECT_TRUE (dispatch (w, w.label, ControlAction (ControlAction::setStringType, ControlValue::string ("Hi"))));
    EXPECT_EQ (w.labelValue, "Hi");
    // A toggle also needs the getter: it reads false and writes true.
    EXPECT_TRUE (dispatch (w, w.armed, ControlAction::toggleAction()));
    EXPECT_TRUE (w.armedValue);

    // An input-only Integer command starts from its kind's reset value each time: it cannot be read.
    w.countValue = 40;
    EXPECT_TRUE (dispatch (w, w.steps, ControlAction::incrementAction()));
    EXPECT_EQ (w.countValue, 1);
}

TEST (Controlled, RefusesActionsOfAnotherKind)
{
    Widget w;
    w.countValue = 5;
    // An action has to match the kind of the command. A mismatch is reported as not handled and
    // the setter is not called, so the count stays 5 and no write to Level is recorded.
    EXPECT_FALSE (dispatch (w, w.count, ControlAction (ControlAction::setLogicType, ControlValue::logic (true))));
    EXPECT_FALSE (dispatch (w, w.level, ControlAction::incrementAction()));
    EXPECT_FALSE (dispatch (w, w.fire, ControlAction::resetAction()));
    EXPECT_EQ (w.countValue, 5);
    EXPECT_EQ (w.levelWrites, 0);
    EXPECT_EQ (w.fired, 0);
}

TEST (Controlled, ReadsValuesOfOutputsOnly)
{
    Widget w;
    ControlValue v;
    ASSERT_TRUE (w.getControlValue (w.gain, v));
    EXPECT_EQ (v, ControlValue::normal (1.0));   // a getter's 1.4 is clamped
    ASSERT_TRUE (w.getControlValue (w.denied, v));
    EXPECT_TRUE (v.isTrigger());
    ASSERT_TRUE (w.getControlValue (w.fire, v));   // a Trigger command reads as a Trigger
    EXPECT_FALSE (w.getControlValue (w.pan, v));    // Polar input-only
    EXPECT_FALSE (w.getControlValue (w.steps, v));  // Integer input-only
    EXPECT_FALSE (w.getControlValue (ControlAddress (FamilyIndex (3), DeviceIndex (1), ControlIndex (77)), v));
}

// The one-lookup read answers as the description and the value read together: outputs carrying a value
// only, so not triggers (with or without a control), input-only commands, nor a value control registered
// as input only.
TEST (Controlled, OutputValuesAreWhatDescriptionAndValueSay)
{
    Widget w;
    w.labelValue = "take two";
    // This control has a getter, so its registration as ioIn is what keeps it from counting as an
    // output.
    const auto inputOnlyValue = w.addControl (core::Owned<Control> (new IntegerMethodValueControl<Widget> (&w, &Widget::setCount, &Widget::getCount)),
                                              ControlIndex (10), "Hidden", "Hidden", ioIn);
    // The last two addresses belong to no command of w: control 77 does not exist, and control 2
    // is Level but on device 2, while w is device 1.
    const struct
    {
        ControlAddress address;
        bool expected;
    } cases[] = { { w.level, true }, { w.count, true }, { w.gain, true }, { w.label, true }, { w.armed, true },
                  { w.fire, false }, { w.denied, false }, { w.pan, false }, { w.steps, false }, { inputOnlyValue, false },
                  { ControlAddress (FamilyIndex (3), DeviceIndex (1), ControlIndex (77)), false },
                  { ControlAddress (FamilyIndex (3), DeviceIndex (2), ControlIndex (2)), false } };

    for (const auto& c : cases)
    {
        ControlValue read, expected;
        const auto* description = w.findDescription (c.address);
        // The && chain stops before getControlValue for a command that is not a value-carrying
        // output, so expected stays empty there. The final comparison then also shows that
        // getOutputValue leaves its result untouched when it answers false.
        const bool agrees = description != nullptr && description->isOutput() && description->kind != ControlValue::Trigger
                         && w.getControlValue (c.address, expected);
        EXPECT_EQ (agrees, c.expected) << c.address.toString();
        EXPECT_EQ (w.getOutputValue (c.address, read), c.expected) << c.address.toString();
        EXPECT_EQ (read, expected) << c.address.toString();
    }
}

TEST (Controlled, DisabledObjectsHandleNothing)
{
    Widget w;
    w.setEnabled (false);
    EXPECT_FALSE (dispatch (w, w.fire, ControlAction::triggerAction()));
    EXPECT_EQ (w.fired, 0);

    ControlDescription d;
    // A disabled object can still be described; its commands are then reported as not enabled.
    ASSERT_TRUE (w.describeControl (w.fire, d));
    EXPECT_FALSE (d.enabled);

    juce::ApplicationCommandTarget::InvocationInfo info (1);
    EXPECT_FALSE (w.perform (info));
}

TEST (Controlled, ChainStopsWhereItComesBack)
{
    Widget a (1), b (2), c (3);
    a.setNextControllable (&b);
    b.setNextControllable (&c);
    // The last link closes the loop a, b, c, a.
    c.setNextControllable (&a);

    EXPECT_TRUE (dispatch (a, c.fire, ControlAction::triggerAction()));
    EXPECT_EQ (c.fired, 1);
    EXPECT_TRUE (dispatch (b, a.fire, ControlAction::triggerAction()));   // round the loop
    EXPECT_EQ (a.fired, 1);
    // No object in the loop has this address. The walk must notice that it is back at its start
    // and give up, or this call would not return.
    EXPECT_FALSE (dispatch (a, ControlAddress (FamilyIndex (9), DeviceIndex (1), ControlIndex (1)), ControlAction::triggerAction()));
}

TEST (Controlled, ChainWalkEndsAfterAHundredHops)
{
    // The controls of a Widget point back at it, so it must not move. With unique_ptr the vector
    // can grow without relocating the objects.
    std::vector<std::unique_ptr<Widget>> chain;

    // Device numbers run from 1 to 103, which gives each Fire command an address of its own.
    for (int i = 0; i < 103; ++i)
        chain.push_back (std::make_unique<Widget> (i + 1));

    for (size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->setNextControllable (chain[i + 1].get());

    // chain[100] is 100 hops from the start and is still reached. chain[101] is linked just the
    // same, but one hop further, so the command is not handled.
    EXPECT_TRUE (dispatch (*chain[0], chain[100]->fire, ControlAction::triggerAction()));
    EXPECT_EQ (chain[100]->fired, 1);
    EXPECT_FALSE (dispatch (*chain[0], chain[101]->fire, ControlAction::triggerAction()));
    EXPECT_EQ (chain[101]->fired, 0);
}

/** A JUCE command target that is also the next controllable. */
class Commands : public Controlled
{
public:
    Commands()
    {
        // One command has the category "Video" and the tick flag, the other the category "Help"
        // and no flags; the two categories are treated differently below.
        juce::ApplicationCommandInfo video (0x2001);
        video.setInfo ("Fullscreen", "Full Screen", "Video", juce::ApplicationCommandInfo::isTicked);
        addApplicationCommand (video);

        juce::ApplicationCommandInfo other (0x2002);
        other.setInfo ("About", "About...", "Help", 0);
        addApplicationCommand (other);
    }
};

TEST (Controlled, ApplicationCommandsBridgeToJuce)
{
    Commands c;
    ControlDescription d;
    ASSERT_TRUE (c.describeControl (ControlAddress (ApplicationIndex (0x2001)), d));
    // "Video" survives as the family name, while "Help" is replaced by "Application".
    EXPECT_EQ (d.familyName, "Video");
    EXPECT_TRUE (d.ticked);
    ASSERT_TRUE (c.describeControl (ControlAddress (ApplicationIndex (0x2002)), d));
    EXPECT_EQ (d.familyName, "Application");

    juce::Array<juce::CommandID> ids;
    // The ids are expected in the order of registration.
    c.getAllCommands (ids);
    EXPECT_EQ (ids, juce::Array<juce::CommandID> ({ 0x2001, 0x2002 }));

    juce::ApplicationCommandInfo info (0x2002);
    // The way back to JUCE keeps the name and the description but reports the replaced category,
    // not the "Help" given at registration.
    c.getCommandInfo (0x2002, info);
    EXPECT_EQ (info.shortName, "About");
    EXPECT_EQ (info.description, "About...");
    EXPECT_EQ (info.categoryName, "Application");

    // A controllable that does not perform its own application commands must not recurse forever.
    juce::ApplicationCommandTarget::InvocationInfo invocation (0x2002);
    // Commands does not override perform, so the inherited one answers, and it reports the command
    // as handled.
    EXPECT_TRUE (c.perform (invocation));
}

} // namespace controlled_test
