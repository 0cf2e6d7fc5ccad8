/*
 * Drives drags of items and files over layout components and checks the script calls, highlights,
 * overlay windows and drag images that result. A recording script runner is installed in the
 * LayoutManager; its answers decide whether a component takes a drag, and its list of calls shows
 * what was asked and in which order. The first tests call the drag methods directly, the painting
 * tests compare snapshots with plainly drawn images, and the last ones send mouse events to a real
 * window. Overlay windows can be deleted through the message queue, so several tests run the
 * message loop before they check that one is gone.
 */
#include "maquillage/layout/ElementAttributes.h"
#include "maquillage/layout/HighlightClasses.h"
#include "maquillage/layout/LayoutComponentThatIsDragAndDropContainer.h"
#include "maquillage/layout/LayoutComponentWindow.h"
#include "maquillage/layout/LayoutManager.h"
#include "PaintingTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace DragAndDropTest
{

using namespace PaintingTestSupport;

/** Answers each handler with a set text and keeps every call, its arguments as JSON. */
struct AnsweringRunner : ScriptRunner
{
    // Records a call as one line of handler, JSON arguments, label and sync or async, so a test
    // can compare whole strings. A handler without a set answer gets an empty string, which counts
    // as neither yes nor no.
    juce::String callHandler (const juce::String& handler, const juce::var& arguments, const juce::String& label,
                              bool synchronous) override
    {
        calls.add (handler + " " + juce::JSON::toString (arguments, true) + " " + label + (synchronous ? " sync" : " async"));
        return answers[handler];
    }

    void runScriptAsync (const juce::String&, const juce::String&) override {}

    juce::StringPairArray answers;
    juce::StringArray calls;
};

/** A widget whose window the toolkit cannot paint over. */
class NativeWidget : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return "native"; }
    // This answer is what makes the host component use an overlay window for items too, where an
    // ordinary widget shows the highlight on itself.
    bool needsNativeProxy() const override { return true; }
};

class DragAndDrop : public ::testing::Test
{
protected:
    DragAndDrop()
    {
        manager().setScriptRunner (&runner);
        LayoutComponentStyle style;
        target = std::make_unique<LayoutComponent> (nullptr, &style, nullptr, true);
        target->setName ("target");
        target->setBounds (10, 10, 100, 80);
        source.setName ("source");
    }

    // The component goes first, then the manager. The runner is a member and is destroyed after
    // this body, so the pointer the manager holds stays valid until the manager is gone.
    ~DragAndDrop() override
    {
        target.reset();
        LayoutManager::deleteInstance();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

    // The details point to the fixture's source component, which therefore has to outlive the drag
    // calls made with them.
    juce::DragAndDropTarget::SourceDetails item (const juce::String& description)
    {
        return { description, &source, { 5, 5 } };
    }

    AnsweringRunner runner;
    juce::Component source;
    std::unique_ptr<LayoutComponent> target;
};

TEST_F (DragAndDrop, OnlyTheExactAnswersCount)
{
    target->isInterestedInDrop = "accepts";
    target->canDrag = "allows";

    struct Row { const char* answer; bool interested; bool forbidden; };
    // One answer is given to both handlers, and they read it differently: interest needs exactly
    // true, a ban needs exactly false. TRUE, an empty answer and no therefore give neither, so an
    // unclear answer does not ban the drag but does not accept it either.
    const Row rows[] = { { "true", true, false }, { "TRUE", false, false }, { "", false, false }, { "false", false, true }, { "no", false, false } };

    for (const auto& row : rows)
    {
        runner.answers.set ("accepts", row.answer);
        runner.answers.set ("allows", row.answer);
        EXPECT_EQ (target->isInterestedInDragSource (item ("pad 3")), row.interested) << row.answer;
        EXPECT_EQ (target->itemDragEnterForbidden (item ("pad 3")), row.forbidden) << row.answer;
    }

    // The first two calls come from the first row, in the order of the two checks in the loop. The
    // description arrives as the one element of the argument array.
    EXPECT_EQ (runner.calls[0], R"(accepts ["pad 3"] isInterestedInDragSource sync)");
    EXPECT_EQ (runner.calls[1], R"(allows ["pad 3"] itemDragEnterForbidden sync)");

    // Without handlers nothing is asked and nothing is interested.
    runner.calls.clear();
    target->isInterestedInDrop = {};
    target->canDrag = {};
    EXPECT_FALSE (target->isInterestedInDragSource (item ("pad 3")));
    EXPECT_FALSE (target->itemDragEnterForbidden (item ("pad 3")));
    EXPECT_FALSE (target->isInterestedInFileDrag ({ "/a" }));
    EXPECT_TRUE (runner.calls.isEmpty());
}

TEST_F (DragAndDrop, DroppedFilesAndItemsReachTheirHandlersAsValues)
{
    target->isInterestedInFileDrop = "wantsFiles";
    target->onFileDropped = "takeFiles";
    target->onDropped = "takeItem";
    runner.answers.set ("wantsFiles", "true");

    // The second name holds quotes, brackets and a pipe. It has to arrive as one string in the
    // JSON, not be split at the pipe or end the string early.
    const juce::StringArray files { "C:\\a", "/b|c\"'); evil('.wav" };
    EXPECT_TRUE (target->isInterestedInFileDrag (files));
    target->filesDropped (files, 1, 1);
    target->itemDropped (item ("x'); evil('"));

    // The files are one argument that is itself a list, hence the double brackets, while an item
    // is a plain string. The question about interest is synchronous because its answer is needed
    // at once; the two drops are asynchronous.
    const juce::StringArray expected {
        R"(wantsFiles [["C:\\a", "/b|c\"'); evil('.wav"]] isInterestedInFileDrag sync)",
        R"(takeFiles [["C:\\a", "/b|c\"'); evil('.wav"]] filesDropped async)",
        R"(takeItem ["x'); evil('"] itemDropped async)",
    };
    EXPECT_EQ (runner.calls, expected);
}

TEST_F (DragAndDrop, FilesGetAnOverlayWindowAndItemsAHighlight)
{
    target->fileDragEnter ({ "/a" }, 1, 1);
    auto* window = target->getDragOverlayWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    // The window's title is built from the component's name, set to target in the fixture.
    EXPECT_EQ (window->getName(), "[target] Window");
    EXPECT_EQ (window->getPeer()->getStyleFlags() & LayoutComponent::Window::windowFlags, LayoutComponent::Window::windowFlags);
    EXPECT_EQ (window->createComponentSnapshot (window->getLocalBounds()).getPixelAt (1, 1), juce::Colour (0xffadff2f));

    // An exit reported to the window itself ends it.
    window->fileDragExit ({ "/a" });
    EXPECT_FALSE (target->isDragOver());
    // The window is still there when its own fileDragExit returns, or may be, so the loop runs
    // until it is gone; deleting it inside its own callback would pull it away under the running
    // method.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return target->getDragOverlayWindow() == nullptr; }, 30000));

    target->itemDragEnter (item ("pad 1"));
    EXPECT_TRUE (target->isDragOver());
    EXPECT_EQ (target->getDragOverlayWindow(), nullptr) << "an ordinary widget shows its own highlight";
    target->itemDropped (item ("pad 1"));
    EXPECT_FALSE (target->isDragOver());
}

TEST_F (DragAndDrop, ANativeWidgetGetsTheOverlayForItemsTooUntilTheDrop)
{
    LayoutComponentStyle style;
    LayoutComponent host (new NativeWidget(), &style, nullptr, true);
    host.setBounds (0, 0, 50, 50);

    host.itemDragEnter (item ("pad 2"));
    ASSERT_NE (host.getDragOverlayWindow(), nullptr);
    // The component does not count as dragged over here, since the overlay window stands in for
    // its highlight.
    EXPECT_FALSE (host.isDragOver());

    host.itemDragExit (item ("pad 2"));
    // The overlay still exists at this point, which lets the next enter show it again. The drop at
    // the end is what removes it.
    EXPECT_FALSE (host.getDragOverlayWindow()->isVisible()) << "an exit reported to the component only hides it";

    host.itemDragEnter (item ("pad 2"));
    EXPECT_TRUE (host.getDragOverlayWindow()->isVisible());
    host.itemDropped (item ("pad 2"));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&host] { return host.getDragOverlayWindow() == nullptr; }, 30000));
}

//==============================================================================================
// Drop highlights and drag images, painted with the skin's painters

/** A widget that fills itself, so what is painted over it shows. */
struct FilledWidget : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::blue); }
};

/** The classes a highlight may name: a half-transparent red with a green frame, and a plain blue. */
StyleClassMap highlightClasses()
{
    // A class takes its name from the tag, hot or ghost, and is filed under the hash of that name.
    // Lookups in the tests below build the same key, so the map must not be filled under anything
    // else.
    StyleClassMap classes;

    for (const auto* xml : { R"(<hot background-color="80ff0000" border="2" border-type="solid" border-color="ff00ff00"/>)",
                             R"(<ghost background-color="ff0000ff"/>)" })
    {
        StyleClass styleClass;
        styleClass.setProperties (*juce::parseXML (xml));
        classes[styleClass.name.hashCode64()] = styleClass;
    }

    return classes;
}

/** A layout component with a filled widget and the element's attributes and highlight classes. */
std::unique_ptr<LayoutComponent> elementComponent (const char* xml, int width = 40, int height = 30)
{
    // The attributes are applied before the highlight classes, because the painters that take up a
    // class are made only for an element with the matching attributes. In the other order the
    // class would find no painter to style.
    LayoutComponentStyle style;
    auto component = std::make_unique<LayoutComponent> (new FilledWidget(), &style, nullptr, true);
    component->setSize (width, height);
    const auto element = juce::parseXML (xml);
    applyElementAttributes (*component, *element);
    applyHighlightClasses (*component, *element, nullptr, highlightClasses());
    return component;
}

juce::Image snapshot (juce::Component& component)
{
    // Drawn at scale 1 and turned into ARGB, so that its pixels can be compared one to one with
    // the plainly rendered images.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
}

/** The "hot" highlight over what lies below, drawn plainly. */
juce::Image hotHighlightOver (juce::Colour below, int width = 40, int height = 30)
{
    // The order of drawing counts: the half-transparent red mixes with the colour below, and the
    // opaque green frame goes on top. The border of 2 in the class shows as a line one pixel wide
    // inside the edge, hence the 1 in drawRect.
    return render ([=] (juce::Graphics& g)
                   {
                       g.fillAll (below);
                       g.fillAll (juce::Colour (0x80ff0000));
                       g.setColour (juce::Colour (0xff00ff00));
                       g.drawRect (0, 0, width, height, 1);
                   },
                   width, height);
}

juce::Image filledWith (juce::Colour colour, int width = 40, int height = 30)
{
    return render ([=] (juce::Graphics& g) { g.fillAll (colour); }, width, height);
}

TEST_F (DragAndDrop, TheDropHighlightPaintsOverTheWidgetOnlyWhileAnItemHovers)
{
    const auto bin = elementComponent (R"(<block isInterestedInDrop="accepts" dropHighlightClass="hot"/>)");
    const auto highlighted = hotHighlightOver (juce::Colours::blue);
    const auto plain = filledWith (juce::Colours::blue);

    EXPECT_EQ (differences (snapshot (*bin), plain), 0);

    struct Step { const char* name; std::function<void()> run; const juce::Image& expected; };
    // The steps run in order on one component, and a step starts from the state the one before
    // left. They hold references to the two images above, which must therefore live as long as the
    // list.
    const Step steps[] = {
        { "enter", [&] { bin->itemDragEnter (item ("pad 1")); }, highlighted },
        { "exit", [&] { bin->itemDragExit (item ("pad 1")); }, plain },
        { "enter again", [&] { bin->itemDragEnter (item ("pad 1")); }, highlighted },
        { "drop", [&] { bin->itemDropped (item ("pad 1")); }, plain },
        { "file enter", [&] { bin->fileDragEnter ({ "/a" }, 1, 1); }, highlighted },
        { "file drop", [&] { bin->filesDropped ({ "/a" }, 1, 1); }, plain },
    };

    for (const auto& step : steps)
    {
        step.run();
        EXPECT_EQ (differences (snapshot (*bin), step.expected), 0) << step.name;
    }

    // The painters follow the component's size.
    bin->setSize (60, 20);
    bin->itemDragEnter (item ("pad 1"));
    // The same painter now has to fill 60 by 20; one that kept its first size would leave part of
    // the widget or of the frame wrong.
    EXPECT_EQ (differences (snapshot (*bin), hotHighlightOver (juce::Colours::blue, 60, 20)), 0);
}

TEST_F (DragAndDrop, HighlightClassesNeedTheHandlersThatMakeThePainters)
{
    struct Row { const char* xml; bool highlights; bool hasDragImage; };
    // A drop highlight needs a drop handler, for items or for files, and a class that exists. A
    // drag image needs a dragDescription that is not empty as well as a class. The hover is sent
    // straight to the component, so the missing answers of the runner play no part.
    const Row rows[] = {
        { R"(<block isInterestedInDrop="accepts" dropHighlightClass="hot"/>)", true, false },
        { R"(<block isInterestedInFileDrop="accepts" dropHighlightClass="hot"/>)", true, false },
        { R"(<block dropHighlightClass="hot"/>)", false, false },
        { R"(<block isInterestedInDrop="accepts" dropHighlightClass="unknown"/>)", false, false },
        { R"(<block dragDescription="pad 1" dragHighlighClass="ghost"/>)", false, true },
        { R"(<block dragDescription="pad 1"/>)", false, false },
        { R"(<block dragHighlighClass="ghost"/>)", false, false },
        { R"(<block dragDescription="" dragHighlighClass="ghost"/>)", false, false },
    };

    for (const auto& row : rows)
    {
        const auto component = elementComponent (row.xml);
        component->itemDragEnter (item ("pad 1"));
        EXPECT_EQ (differences (snapshot (*component), hotHighlightOver (juce::Colours::blue)) == 0, row.highlights) << row.xml;
        EXPECT_EQ (component->createDragImage().isValid(), row.hasDragImage) << row.xml;
    }
}

TEST_F (DragAndDrop, TheDragImageIsThePainterAtTheComponentsSize)
{
    const auto source = elementComponent (R"(<block dragDescription="pad 1" dragHighlighClass="ghost"/>)", 30, 20);
    EXPECT_EQ (differences (source->createDragImage(), filledWith (juce::Colours::blue, 30, 20)), 0);

    // A class without a background gives a transparent picture, not the component's.
    setDragHighlightStyle (*source, "nothing", nullptr, highlightClasses());
    // The blue ghost image was there before, so this also shows that setting an unknown class
    // clears the former background.
    EXPECT_EQ (differences (source->createDragImage(), render ([] (juce::Graphics&) {}, 30, 20)), 0);

    struct Row { int width, height, imageWidth, imageHeight; };
    // A side of 0 gives an empty image of 0 by 0, even when the other side is 20 or 30. A width of
    // 100000 is cut to maxDragImageSide while the height stays 3, so the picture is cropped to a
    // limit and not scaled in proportion.
    const Row rows[] = { { 0, 20, 0, 0 }, { 30, 0, 0, 0 }, { 100000, 3, LayoutComponent::maxDragImageSide, 3 } };

    for (const auto& row : rows)
    {
        source->setSize (row.width, row.height);
        const auto image = source->createDragImage();
        EXPECT_EQ (image.getWidth(), row.imageWidth) << row.width;
        EXPECT_EQ (image.getHeight(), row.imageHeight) << row.width;
    }
}

TEST_F (DragAndDrop, TheOverlayWindowPaintsTheDropHighlight)
{
    LayoutComponentStyle style;
    LayoutComponent host (new NativeWidget(), &style, nullptr, true);
    host.setSize (40, 30);
    host.isInterestedInDrop = "accepts";
    // The handler is set directly on the field here, without applyElementAttributes, so the
    // painters have to be made by hand before a style can be given to them.
    host.ensureDropHighlightPainters();
    setDropHighlightStyle (host, "ghost", nullptr, highlightClasses());

    host.itemDragEnter (item ("pad 2"));
    auto* window = host.getDragOverlayWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (differences (snapshot (*window), filledWith (juce::Colours::blue)), 0);

    // A class given later shows at once; the window shows the background of the highlight.
    manager().addStyleClass (highlightClasses().at (juce::String ("hot").hashCode64()));
    // The class is named here, so it has to be registered with the manager first. The expected
    // image has no green frame: the window takes over the background of hot alone.
    manager().setDropHighlightClass (&host, "hot");
    EXPECT_EQ (differences (snapshot (*window), filledWith (juce::Colour (0x80ff0000))), 0);
    host.itemDropped (item ("pad 2"));
}

/** Deletes the component it is told about, as a script handler may. */
struct DeletingListener : LayoutComponent::Listener
{
    // Resets the owner in the middle of the component's own method. Once the listeners have been
    // told, that method may not touch its object again without checking that it is still alive.
    void itemDragEntered (LayoutComponent*) override { victim.reset(); }
    void itemDragExited (LayoutComponent*) override { victim.reset(); }
    std::unique_ptr<LayoutComponent> victim;
};

TEST_F (DragAndDrop, AComponentMayDieWhileADragHoversOrDrops)
{
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();

    {
        const auto bin = elementComponent (R"(<block isInterestedInFileDrop="accepts" dropHighlightClass="hot"/>)");
        bin->fileDragEnter ({ "/a" }, 1, 1);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1);
    }
    // The component left its scope with the drag still hovering, without an exit or a drop to
    // close the window.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore) << "the overlay window goes with its component";

    // A drop leaves the window to be deleted later: the component dies first.
    auto dropped = elementComponent (R"(<block isInterestedInFileDrop="accepts"/>)");
    dropped->fileDragEnter ({ "/a" }, 1, 1);
    dropped->filesDropped ({ "/a" }, 1, 1);
    dropped.reset();
    // Handles what the drop left in the queue after its component has gone; a message that still
    // used the component would fail here.
    EXPECT_TRUE (test_support::runPostedMessages());

    // Listeners that delete the component in the middle of an enter, an exit or a drop.
    for (const auto* xml : { R"(<block isInterestedInDrop="accepts"/>)", R"(<block/>)" })
    {
        for (int step = 0; step < 3; ++step)
        {
            DeletingListener listener;
            listener.victim = elementComponent (xml);
            // Kept as a raw pointer, because the unique_ptr is already null when the call returns.
            // The pointer is not used after the one drag call.
            auto* victim = listener.victim.get();
            victim->addListener (&listener);
            victim->onDropped = "takeItem";

            if (step == 0)
                victim->itemDragEnter (item ("pad 1"));
            else if (step == 1)
                victim->itemDragExit (item ("pad 1"));
            else
                victim->itemDropped (item ("pad 1"));

            // Holds for the drop as well: it reports an exit to the listeners, which is where the
            // component dies, before takeItem could be called.
            EXPECT_EQ (listener.victim, nullptr);
        }
    }

    EXPECT_TRUE (test_support::runPostedMessages());

    for (const auto& call : runner.calls)
        EXPECT_FALSE (call.startsWith ("takeItem")) << "a dead component calls no handler";
}

/** A body on the desktop with a drag source and a drop target, driven by pointer events sent to
    its window as the windowing system would. */
class PointerDrag : public DragAndDrop
{
protected:
    // Positions are relative to the body's window: the source covers x from 10 to 69, the target x
    // from 200 to 259, both from y 10 to 49. The accepts answer is set here, since without it the
    // target would refuse the drag. The body goes on the desktop at the end, which gives it the
    // peer that send needs.
    void build (bool sourceHasWidget)
    {
        LayoutComponentStyle style;
        body = std::make_unique<LayoutComponentThatIsDragAndDropContainer> (nullptr, &style, nullptr, true);
        body->setBounds (40, 40, 300, 120);

        auto source = std::make_unique<LayoutComponent> (sourceHasWidget ? new FilledWidget() : nullptr, &style, nullptr, true);
        const auto sourceElement = juce::parseXML (R"(<block dragDescription="pad 7" dragHighlighClass="hot"/>)");
        applyElementAttributes (*source, *sourceElement);
        applyHighlightClasses (*source, *sourceElement, nullptr, highlightClasses());
        source->setBounds (10, 10, 60, 40);

        auto target = elementComponent (R"(<block isInterestedInDrop="accepts" onDropped="takeItem" dropHighlightClass="hot"/>)", 60, 40);
        target->setTopLeftPosition (200, 10);
        runner.answers.set ("accepts", "true");

        body->addAndMakeVisible (source.release());
        bin = target.get();
        body->addAndMakeVisible (target.release());
        body->addToDesktop (0);
        body->setVisible (true);
    }

    // Closes the window before the base destructor deletes the LayoutManager.
    ~PointerDrag() override { body.reset(); }

    // Needs a body on the desktop, as the event goes in through its peer. The time grows by one
    // with each event, so that no two events carry the same time.
    void send (float x, float y, bool buttonDown)
    {
        const auto mods = buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        body->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, y }, mods,
                                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++time);
    }

    /** Presses on the source and drags over the target. */
    void dragOntoTarget()
    {
        // Moves in with the button up, then presses at 30, 30 inside the source. The next move, 10
        // to the right, is still over the source and starts the drag; 120 lies between the two
        // components, and 220 is inside the target.
        send (30, 30, false);
        send (30, 30, true);
        send (40, 32, true);
        send (120, 30, true);
        send (220, 30, true);
    }

    std::unique_ptr<LayoutComponentThatIsDragAndDropContainer> body;
    LayoutComponent* bin = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F (PointerDrag, ShowsThePaintedImageHighlightsTheTargetAndDrops)
{
    for (const auto sourceHasWidget : { false, true })
    {
        runner.calls.clear();
        build (sourceHasWidget);
        // Counted after build, so the body's own window is included and the one extra window is
        // the drag image. It is appended to the desktop's list, which makes this count its index
        // below.
        const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
        dragOntoTarget();

        ASSERT_TRUE (body->isDragAndDropActive()) << sourceHasWidget;
        EXPECT_EQ (body->getCurrentDragDescription().toString(), "pad 7");
        ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1) << "the drag image has a window";

        // The painted class shows, not a snapshot of the source: red, where the widget is blue.
        auto* dragImage = juce::Desktop::getInstance().getComponent (windowsBefore);
        EXPECT_EQ (dragImage->getWidth(), 60);
        // The middle of the 60 by 40 image, away from the green frame.
        const auto pixel = snapshot (*dragImage).getPixelAt (30, 20);
        EXPECT_GT (pixel.getRed(), pixel.getBlue()) << sourceHasWidget;

        EXPECT_TRUE (bin->isDragOver()) << sourceHasWidget;
        send (220, 30, false);
        EXPECT_FALSE (bin->isDragOver());
        EXPECT_TRUE (runner.calls.contains (R"(takeItem ["pad 7"] itemDropped async)")) << sourceHasWidget;
        EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return ! body->isDragAndDropActive(); }, 30000));
        body.reset();
    }
}

TEST_F (PointerDrag, TheTargetMayBeDeletedMidDrag)
{
    build (false);
    dragOntoTarget();
    ASSERT_TRUE (bin->isDragOver());

    // The drag still has this component as its current target. The move and the release that
    // follow hit the place where it was, and the drag must end without reaching it.
    delete bin;
    send (230, 30, true);
    send (230, 30, false);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return ! body->isDragAndDropActive(); }, 30000));

    for (const auto& call : runner.calls)
        EXPECT_FALSE (call.startsWith ("takeItem"));
}

} // namespace DragAndDropTest
