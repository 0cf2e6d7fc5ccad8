/*
 * Checks how the component factory turns a tag, an id and a style into a LayoutComponent with a
 * hosted widget, and how that component passes text, values, clicks, cursors and effects on. The
 * Factory fixture adds three small widgets as plug-ins, and its make function builds elements with
 * the text "hello" and no skin source, action manager or XML. RecordingWidget and the listeners
 * keep what reaches them, so the tests compare records instead of looking at the screen. Ownership
 * is the other theme: widgets, hosts and external components are deleted in different orders, also
 * during a callback or with a message still queued.
 */
#include "maquillage/layout/FakeLayoutComponent.h"
#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/layout/LayoutComponentThatIsDragAndDropContainer.h"
#include "maquillage/layout/StylableGenericComponent.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;

namespace LayoutComponentTest
{

/** A widget that keeps what the engine gave it. */
class RecordingWidget : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return "recorder"; }
    bool interceptsMouseClicks() const override { return true; }
    juce::String getText() const override { return text; }
    // Counts only texts pushed later. The first text comes through initialise and is not counted,
    // which lets a test tell the two paths apart.
    void setText (const juce::String& newText) override { text = newText; ++textPushes; }
    // The address is ignored: there is one value, and the getter returns it for any address.
    void setControlValue (const control::ControlAddress&, const control::ControlValue& value) override { lastValue = value; }
    control::ControlValue getControlValue (const control::ControlAddress&) const override { return lastValue; }

    void initialise (const LayoutComponentStyle&, const juce::String& initialText, SkinSource*, GuiActionManager*,
                     const juce::XmlElement*) override
    {
        text = initialText;
        ++initialisations;
    }

    juce::String text;
    int textPushes = 0;
    int initialisations = 0;
    control::ControlValue lastValue;
};

/** A widget that is no behaviour: its plug-in answers its component name. */
class PlainWidget : public juce::Component
{
public:
    PlainWidget() : juce::Component ("plain") {}
};

/** A widget claiming a built-in tag. */
class ImpostorBlock : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    // This answers with the same tag as the built-in block. As it is registered later, it must
    // never be chosen.
    juce::String getTagName() const override { return "block"; }
};

// Notes the callbacks in the order they arrive, so a test can check both which came and that none
// came twice.
struct RecordingListener : LayoutComponent::Listener
{
    void leftMouseDown (LayoutComponent*) override { calls.add ("leftMouseDown"); }
    void rightMouseDown (LayoutComponent*) override { calls.add ("rightMouseDown"); }
    void leftMouseUp (LayoutComponent*) override { calls.add ("leftMouseUp"); }
    void middleMouseDown (LayoutComponent*) override { calls.add ("middleMouseDown"); }
    void styleChanged (LayoutComponent*) override { calls.add ("styleChanged"); }
    void contentChanged (LayoutComponent*) override { calls.add ("contentChanged"); }

    juce::StringArray calls;
};

/** Deletes the component it is told about, as a script closing a panel would. */
struct DeletingListener : LayoutComponent::Listener
{
    // Resetting the test's own pointer destroys the component while its mouseDown is still on the
    // call stack.
    void leftMouseDown (LayoutComponent*) override { owner.reset(); }

    std::unique_ptr<LayoutComponent>& owner;
    explicit DeletingListener (std::unique_ptr<LayoutComponent>& o) : owner (o) {}
};

// A single press at the origin, without dragging. The same moment serves as event time and press
// time, and only the modifiers differ between tests.
juce::MouseEvent pressOn (juce::Component& component, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, {}, now, 1, false);
}

class Factory : public ::testing::Test
{
protected:
    Factory()
    {
        // The order matters: these follow the plug-ins the factory already has, which leaves
        // PlainWidget second to last and ImpostorBlock last.
        factory.addPlugin (std::make_unique<ComponentPluginImplementation<RecordingWidget>>());
        factory.addPlugin (std::make_unique<ComponentPluginImplementation<PlainWidget>>());
        factory.addPlugin (std::make_unique<ComponentPluginImplementation<ImpostorBlock>>());
    }

    // Returns null when the factory makes nothing for the tag, so callers check the result before
    // using it where that can happen.
    std::unique_ptr<LayoutComponent> make (const juce::String& tag, const juce::String& id = "element",
                                           const LayoutComponentStyle& style = {})
    {
        return factory.createLayoutComponent (tag, id, "hello", style, nullptr, nullptr, nullptr);
    }

    static LayoutComponentStyle styleWith (const juce::String& name, const juce::String& value)
    {
        LayoutComponentStyle style;
        style.setProperty (name, value);
        return style;
    }

    LayoutComponentFactory factory;
};

TEST_F (Factory, TagsPickTheFirstPluginExactly)
{
    // The temporary component lives until the end of the full expression, so the hosted pointer is
    // still valid while it is cast.
    EXPECT_NE (dynamic_cast<StylableGenericComponent*> (make ("block")->getHostedComponent()), nullptr);
    EXPECT_NE (dynamic_cast<RecordingWidget*> (make ("recorder")->getHostedComponent()), nullptr);

    // Matching is by exact spelling: "Block" with a capital finds nothing although "block" exists.
    for (const auto* unknown : { "Block", "slider", "", "debug-native", "nothing" })
        EXPECT_EQ (make (unknown), nullptr) << unknown;

    EXPECT_EQ (make ("empty", "e", styleWith ("debug", "true")), nullptr);
    // Valid indexes run from 0 to the count minus 1. The two calls after this one step just
    // outside at either end and get an empty name.
    EXPECT_EQ (factory.getPluginTagName (factory.getNumPlugins() - 2), "plain");
    EXPECT_EQ (factory.getPluginTagName (-1), "");
    EXPECT_EQ (factory.getPluginTagName (factory.getNumPlugins()), "");
}

TEST_F (Factory, BodyBecomesABlockInTheDragContainerEvenWhenDebugged)
{
    for (const auto& style : { LayoutComponentStyle(), styleWith ("debug", "true") })
    {
        // Two things are checked apart: the outer component is of the drag container type, and the
        // widget inside it is the same kind as for a block.
        auto body = make ("body", "body", style);
        ASSERT_NE (body, nullptr);
        EXPECT_NE (dynamic_cast<LayoutComponentThatIsDragAndDropContainer*> (body.get()), nullptr);
        EXPECT_NE (dynamic_cast<StylableGenericComponent*> (body->getHostedComponent()), nullptr);
    }
}

TEST_F (Factory, WidgetsAreNamedInitialisedOnceAndTakeClicksAsTheirStyleSays)
{
    struct Row { const char* tag; const char* force; bool intercepts; };
    // An empty second field means the style does not set the property, so the widget's default
    // shows: true for recorder and plain, false for block. The other rows show the style
    // overriding that default.
    const Row rows[] = {
        { "recorder", "", true },   { "recorder", "false", false }, { "block", "", false },
        { "block", "true", true },  { "plain", "", true },          { "plain", "false", false },
    };

    for (const auto& row : rows)
    {
        const auto style = juce::String (row.force).isEmpty() ? LayoutComponentStyle() : styleWith ("forceHandleMouseEvents", row.force);
        auto component = make (row.tag, "pad1", style);
        ASSERT_NE (component, nullptr) << row.tag;
        auto* widget = component->getHostedComponent();
        EXPECT_EQ (widget->getName(), "pad1");
        EXPECT_EQ (component->getId(), "pad1");
        EXPECT_EQ (component->getText(), "hello");

        // The widget and its host must agree, since JUCE asks both on the way to a click. Clicks
        // on children stay allowed in every row, so a block that ignores clicks does not block
        // what lies inside it.
        for (auto* clickable : { widget, static_cast<juce::Component*> (component.get()) })
        {
            bool onSelf = false, onChildren = false;
            clickable->getInterceptsMouseClicks (onSelf, onChildren);
            EXPECT_EQ (onSelf, row.intercepts) << row.tag << " " << row.force;
            EXPECT_TRUE (onChildren);
        }

        if (auto* recorder = dynamic_cast<RecordingWidget*> (widget))
        {
            EXPECT_EQ (recorder->initialisations, 1);
        }
    }
}

TEST_F (Factory, ExternalComponentsArePlacedOncePerLoadAndOutliveTheirHosts)
{
    auto external = std::make_unique<juce::Component>();
    factory.registerExternalComponent (external.get(), "menu");
    juce::Component other;
    // A second registration under the same id does not replace the first: the component found
    // below is still the first one.
    factory.registerExternalComponent (&other, "menu");

    // An external component is found by id before the tag counts, so even an unknown tag gives a
    // host.
    auto first = make ("no-such-tag", "menu");
    auto second = make ("block", "menu");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->getHostedComponent(), external.get());
    // The component is already placed in the first host, and a component can have only one parent.
    // The second host stays empty rather than taking it away, but still keeps its text.
    EXPECT_EQ (second->getHostedComponent(), nullptr);
    EXPECT_EQ (second->getText(), "hello");

    first.reset();
    second.reset();
    // Destroying the host detaches the external component without deleting it; it still belongs to
    // whoever registered it.
    EXPECT_EQ (external->getParentComponent(), nullptr);

    // Without this reset the component would still count as placed, and the next request would get
    // an empty host.
    factory.resetExternalComponents();
    auto again = make ("block", "menu");
    EXPECT_EQ (again->getHostedComponent(), external.get());

    // The registrant may delete its component: the next load gets an empty container, not a dangling one.
    again.reset();
    external.reset();
    factory.resetExternalComponents();
    auto afterDeletion = make ("block", "menu");
    ASSERT_NE (afterDeletion, nullptr);
    EXPECT_EQ (afterDeletion->getHostedComponent(), nullptr);
}

TEST_F (Factory, DestroyingAWidgetTwiceDeletesItOnce)
{
    auto component = make ("recorder");
    // The raw address is kept past the deletion. The second destroyComponent call therefore passes
    // a pointer to an object that is gone, which may be compared with known addresses but not
    // followed.
    auto* widget = component->getHostedComponent();

    factory.destroyComponent (widget);
    EXPECT_EQ (component->getHostedComponent(), nullptr);
    // The text survives its widget because the component holds a copy of its own.
    EXPECT_EQ (component->getText(), "hello");
    factory.destroyComponent (widget);

    auto another = make ("block");
    auto* anotherWidget = another->getHostedComponent();
    // Here the host goes first and takes its widget along, so the later call has nothing left to
    // delete.
    another.reset();
    factory.destroyComponent (anotherWidget);

    for (int i = 0; i < 300; ++i)
        make ("empty");
}

// Adds nothing to the fixture; it only gives the component tests a suite name of their own.
class LayoutComponents : public Factory
{
};

TEST_F (LayoutComponents, WithoutWidgetTheComponentAnswersForItself)
{
    LayoutComponentStyle style;
    // The component gets the address of the style, so the style is declared first and outlives it.
    LayoutComponent component (nullptr, &style, nullptr, true);
    component.setName ("alone");
    component.setText ("stored");
    EXPECT_EQ (component.getId(), "alone");
    EXPECT_EQ (component.getName(), "[alone]");
    EXPECT_EQ (component.getText(), "stored");
    EXPECT_TRUE (component.getControlValue ({}).isNone());
    // With no widget to receive the value, the call has to pass without effect.
    component.setControlValue ({}, control::ControlValue::string ("x"));
}

TEST_F (LayoutComponents, TemplateArgumentsResolveIdsAndHandlersOnce)
{
    auto row = make ("recorder", "row");
    auto child = make ("block", "child");
    child->onClick.setText ("select('{{i}}')", true);
    // The row does not own the child: the test holds both, and the child, declared later, is
    // destroyed first and leaves its parent by itself.
    row->addAndMakeVisible (child.get());
    row->setName ("row{{i}}");

    juce::StringArray keys;
    row->getTemplateKeys (keys);
    // Keys are reported without their braces.
    EXPECT_TRUE (keys.contains ("i"));

    RecordingListener listener;
    row->addListener (&listener);

    juce::StringPairArray values (true);
    values.set ("i", "3");
    // One call on the row also reaches its child. It returns true because a placeholder was
    // resolved; with i set to 3, row{{i}} becomes row3.
    EXPECT_TRUE (row->applyTemplateArguments (values));
    EXPECT_EQ (row->getComponentID(), "row3");
    EXPECT_EQ (row->getName(), "[row3]");
    EXPECT_EQ (row->getId(), "row3");
    // A value never becomes script source: the handler keeps its placeholder and the value is
    // handed over as an argument.
    EXPECT_EQ (child->onClick.getText(), "select('{{i}}')");
    EXPECT_EQ (child->getTemplateArguments()["i"], "3");
    EXPECT_EQ (listener.calls, juce::StringArray ({ "styleChanged" }));

    // The second time nothing is left to resolve, so the result is false and listeners are not
    // told again.
    EXPECT_FALSE (row->applyTemplateArguments (values));
    EXPECT_EQ (listener.calls.size(), 1);
}

TEST_F (LayoutComponents, MouseButtonsNotifyOneSlotLastListenerFirst)
{
    auto component = make ("recorder");
    RecordingListener first, second;
    component->addListener (&first);
    component->addListener (&second);
    // Adding a listener again must change nothing: the expected list holds one entry, and a double
    // registration would show as two.
    component->addListener (&first);

    using M = juce::ModifierKeys;
    struct Row { int mods; const char* expected; };
    // Only one callback is made per press, and right wins over left when both are held. A press
    // without any button reports nothing.
    const Row rows[] = {
        { M::rightButtonModifier | M::leftButtonModifier, "rightMouseDown" },
        { M::leftButtonModifier, "leftMouseDown" },
        { M::middleButtonModifier, "middleMouseDown" },
        { 0, nullptr },
    };

    for (const auto& row : rows)
    {
        first.calls.clear();
        second.calls.clear();
        component->mouseDown (pressOn (*component, M (row.mods)));
        EXPECT_EQ (first.calls, row.expected == nullptr ? juce::StringArray() : juce::StringArray (row.expected));
        EXPECT_EQ (second.calls, first.calls);
    }
}

TEST_F (LayoutComponents, AListenerMayDeleteTheComponent)
{
    auto component = make ("recorder");
    RecordingListener earlier;
    DeletingListener deleting (component);
    component->addListener (&earlier);
    // Added last, so it is called first. The component is gone when it returns, and the loop over
    // listeners must stop there without reaching the earlier one.
    component->addListener (&deleting);

    // The reference is taken beforehand because the owning pointer is emptied during the call.
    auto& self = *component;
    self.mouseDown (pressOn (self, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (component, nullptr);
    EXPECT_TRUE (earlier.calls.isEmpty());
}

TEST_F (LayoutComponents, TextsFromOtherThreadsArriveOnTheMessageThread)
{
    auto component = make ("recorder");
    auto* widget = dynamic_cast<RecordingWidget*> (component->getHostedComponent());
    RecordingListener listener;
    component->addListener (&listener);

    // The text equals the initial one, so the widget is not given it again, yet the listener still
    // hears of a change.
    component->setText ("hello");
    EXPECT_EQ (widget->textPushes, 0);
    EXPECT_EQ (listener.calls, juce::StringArray ({ "contentChanged" }));

    std::thread script ([&component] { component->setText ("from script"); });
    // The thread has finished, but its text reaches the widget only once the message loop runs,
    // which the next line does until it arrives.
    script.join();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return widget->text == "from script"; }, 30000));
    EXPECT_EQ (component->text, "from script");

    // A component deleted with texts still queued for it gets none of them.
    std::thread late ([&component] { component->setText ("too late"); });
    // Joining first means no other thread is using the component when it is destroyed; what
    // remains is the queued message, which must find its target gone.
    late.join();
    component.reset();
    EXPECT_TRUE (test_support::runPostedMessages());
}

TEST_F (LayoutComponents, ControlValuesReachTheWidget)
{
    auto component = make ("recorder");
    component->setControlValue ({}, control::ControlValue::string ("level"));
    const auto answered = component->getControlValue ({});
    ASSERT_TRUE (answered.isString());
    EXPECT_EQ (*answered.getString(), "level");
}

TEST_F (LayoutComponents, EffectsFollowTheStyle)
{
    struct Row { const char* effect; bool hasComponentEffect; float alpha; };
    // Spaces after the commas are optional. Opacity works through the alpha value and sets no
    // effect object, an unknown name is ignored, and unreadable numbers still give a shadow.
    const Row rows[] = {
        { "glow, 3, ff00ff00", true, 1.0f },
        { "shadow,4,0.5,1,2", true, 1.0f },
        { "desaturate", true, 1.0f },
        { "opacity, 0.25", false, 0.25f },
        { "desaturate-icon", false, 1.0f },
        { "sparkle", false, 1.0f },
        { "shadow,nan,inf,99999999999,x", true, 1.0f },
    };

    for (const auto& row : rows)
    {
        auto component = make ("block", "fx", styleWith ("effect", row.effect));
        auto* widget = component->getHostedComponent();
        EXPECT_EQ (widget->getComponentEffect() != nullptr, row.hasComponentEffect) << row.effect;
        // The tolerance is needed because JUCE keeps alpha in eight bits: 0.25 becomes 64 / 255,
        // about 0.251.
        EXPECT_NEAR (widget->getAlpha(), row.alpha, 0.01f) << row.effect;

        // Clearing the property alone is not enough; reapplying is what takes the old effect off
        // the widget.
        component->describedStyle.effect.setIsSet (false);
        component->reapplyEffect();
        EXPECT_EQ (widget->getComponentEffect(), nullptr);
    }
}

TEST_F (LayoutComponents, CursorsPassToChildrenThatAskForTheirParents)
{
    auto parent = make ("block", "parent");
    auto child = make ("block", "child", styleWith ("cursor", "FromParent"));
    auto own = make ("block", "own", styleWith ("cursor", "CrosshairCursor"));
    parent->addAndMakeVisible (child.get());
    parent->addAndMakeVisible (own.get());

    // The cursor is passed on at this call, when both children are already attached. The child's
    // described style itself then holds the new value in place of FromParent.
    parent->setCursor ("PointingHandCursor");
    EXPECT_EQ (child->describedStyle.cursor.getValue(), (int) juce::MouseCursor::PointingHandCursor);
    EXPECT_EQ (own->describedStyle.cursor.getValue(), (int) juce::MouseCursor::CrosshairCursor);
    EXPECT_EQ (parent->getCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (LayoutComponents, AFakeLayoutComponentHostsItsOwnWidgetPart)
{
    auto fake = std::make_unique<FakeLayoutComponent<RecordingWidget>>();
    auto& widget = fake->getWidget();
    EXPECT_EQ (fake->getHostedComponent(), &widget);
    // The cast goes by way of LayoutComponent so that its juce::Component base is the one compared
    // with the widget's parent.
    EXPECT_EQ (widget.juce::Component::getParentComponent(), static_cast<juce::Component*> (static_cast<LayoutComponent*> (fake.get())));

    fake->LayoutComponent::setName ("fake");
    fake->LayoutComponent::setText ("shown");
    EXPECT_EQ (widget.text, "shown");
    EXPECT_EQ (fake->getId(), "fake");

    // Sizing the host is enough: the widget follows and fills it from the origin.
    fake->LayoutComponent::setBounds (0, 0, 30, 20);
    EXPECT_EQ (widget.juce::Component::getBounds(), juce::Rectangle<int> (0, 0, 30, 20));
    fake.reset();
}

} // namespace LayoutComponentTest
