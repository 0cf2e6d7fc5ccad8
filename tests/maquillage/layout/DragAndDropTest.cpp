#include "maquillage/layout/LayoutComponentWindow.h"
#include "maquillage/layout/LayoutManager.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace DragAndDropTest
{

/** Answers each handler with a set text and keeps every call, its arguments as JSON. */
struct AnsweringRunner : ScriptRunner
{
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

    ~DragAndDrop() override
    {
        target.reset();
        LayoutManager::deleteInstance();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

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
    const Row rows[] = { { "true", true, false }, { "TRUE", false, false }, { "", false, false }, { "false", false, true }, { "no", false, false } };

    for (const auto& row : rows)
    {
        runner.answers.set ("accepts", row.answer);
        runner.answers.set ("allows", row.answer);
        EXPECT_EQ (target->isInterestedInDragSource (item ("pad 3")), row.interested) << row.answer;
        EXPECT_EQ (target->itemDragEnterForbidden (item ("pad 3")), row.forbidden) << row.answer;
    }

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

    const juce::StringArray files { "C:\\a", "/b|c\"'); evil('.wav" };
    EXPECT_TRUE (target->isInterestedInFileDrag (files));
    target->filesDropped (files, 1, 1);
    target->itemDropped (item ("x'); evil('"));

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
    EXPECT_EQ (window->getName(), "[target] Window");
    EXPECT_EQ (window->getPeer()->getStyleFlags() & LayoutComponent::Window::windowFlags, LayoutComponent::Window::windowFlags);
    EXPECT_EQ (window->createComponentSnapshot (window->getLocalBounds()).getPixelAt (1, 1), juce::Colour (0xffadff2f));

    // An exit reported to the window itself ends it.
    window->fileDragExit ({ "/a" });
    EXPECT_FALSE (target->isDragOver());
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
    EXPECT_FALSE (host.isDragOver());

    host.itemDragExit (item ("pad 2"));
    EXPECT_FALSE (host.getDragOverlayWindow()->isVisible()) << "an exit reported to the component only hides it";

    host.itemDragEnter (item ("pad 2"));
    EXPECT_TRUE (host.getDragOverlayWindow()->isVisible());
    host.itemDropped (item ("pad 2"));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&host] { return host.getDragOverlayWindow() == nullptr; }, 30000));
}

} // namespace DragAndDropTest
