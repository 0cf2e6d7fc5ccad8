#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/DesaturateEffect.h"
#include "maquillage/layout/FakeLayoutComponent.h"
#include "maquillage/layout/IconBook.h"
#include "maquillage/layout/StylableGenericComponent.h"
#include "maquillage/layout/TimedRepainter.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;

namespace TimedRepainterTest
{

/** Counts the repaints it delivers, per component. */
class CountingRepainter : public TimedRepainter
{
public:
    int count (const juce::Component* component) const { return counts.count (component) > 0 ? counts.at (component) : 0; }

protected:
    void repaintNow (juce::Component& component) override { ++counts[&component]; }

private:
    std::map<const juce::Component*, int> counts;   // message thread only
};

/** Asks for repaints of the component from a worker thread and waits until it is done. */
void requestFromWorker (TimedRepainter& repainter, juce::Component& component, int times)
{
    std::thread worker ([&] {
        for (int i = 0; i < times; ++i)
            repainter.request (component, false);
    });
    worker.join();
}

TEST (TimedRepainter, MessageThreadRequestsRepaintAtOnce)
{
    CountingRepainter repainter;
    juce::Component component;
    repainter.request (component, false);
    EXPECT_EQ (repainter.count (&component), 1);
    EXPECT_FALSE (repainter.isRunning());

    // Forced deferral goes through the thread even on the message thread.
    repainter.request (component, true);
    EXPECT_TRUE (repainter.isRunning());
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return repainter.count (&component) == 2; }, 20000));
}

TEST (TimedRepainter, RequestsFromAWorkerCollapseIntoOneRepaint)
{
    CountingRepainter repainter;
    juce::Component component;
    requestFromWorker (repainter, component, 100);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return repainter.count (&component) > 0; }, 20000));

    // A worker slowed down enough can straddle two periods, never more.
    test_support::runMessageLoopFor (4 * TimedRepainter::periodMs);
    const auto afterFirst = repainter.count (&component);
    EXPECT_LE (afterFirst, 2);

    // Later requests come in a later batch.
    requestFromWorker (repainter, component, 3);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return repainter.count (&component) > afterFirst; }, 20000));
}

TEST (TimedRepainter, ComponentsThatDieBeforeTheirBatchAreSkipped)
{
    CountingRepainter repainter;
    juce::Component survivor;
    auto doomed = std::make_unique<juce::Component>();
    const juce::Component::SafePointer<juce::Component> watched (doomed.get());   // made here, as the factory does

    // Several workers at once, while the message thread deletes one of the components.
    std::thread first ([&] { for (int i = 0; i < 50; ++i) repainter.request (survivor, false); });
    std::thread second ([&, target = doomed.get()] { for (int i = 0; i < 50; ++i) repainter.request (*target, false); });
    first.join();
    second.join();
    const auto* doomedAddress = doomed.get();
    doomed.reset();

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return repainter.count (&survivor) > 0; }, 20000));
    test_support::runPostedMessages();
    EXPECT_EQ (repainter.count (doomedAddress), 0);
}

/** Counts the repaints of the component it caches: a visible component's repaint invalidates it. */
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter (int& c) : count (c) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++count, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count, false; }
    void releaseResources() override {}
    int& count;
};

TEST (TimedRepainter, OnlyComponentWidgetsAreRepainted)
{
    struct ComponentWidget : public juce::Component, public ComponentAdditionalBehaviour
    {
        juce::String getTagName() const override { return "component"; }
    };

    struct NotAComponent : public ComponentAdditionalBehaviour
    {
        juce::String getTagName() const override { return "none"; }
    };

    int repaints = 0;
    ComponentWidget component;
    component.setVisible (true);
    component.setCachedComponentImage (new RepaintCounter (repaints));
    requestRepaint (&component, false);
    const auto atOnce = repaints;
    EXPECT_GT (atOnce, 0) << "a component widget repaints at once on the message thread";

    // Neither is repainted nor breaks the batch: the component's deferred repaint behind them comes.
    NotAComponent widget;
    requestRepaint (&widget, true);
    requestRepaint (nullptr, true);
    requestRepaint (&component, true);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return repaints > atOnce; }, 20000));
}

// A window built in code shows a control's text in a block it hosts itself, one object that is
// two components: each new text must reach the screen, not only the one it had when first painted.
TEST (TimedRepainter, ABlockHostedByAFakeLayoutComponentRepaintsForEachNewText)
{
    FakeLayoutComponent<StylableGenericComponent> fake;
    auto& widget = fake.getWidget();
    fake.LayoutComponent::setBounds (0, 0, 45, 30);
    int repaints = 0;
    widget.juce::Component::setCachedComponentImage (new RepaintCounter (repaints));

    for (const auto* text : { "0:01", "0:02" })
    {
        const auto before = repaints;
        widget.setControlValue ({}, control::ControlValue::string (text));
        EXPECT_EQ (widget.getText(), text);
        EXPECT_GT (repaints, before) << "the block did not repaint for " << text;
    }
}

TEST (IconBook, SharesDrawablesByCount)
{
    auto shape = std::make_unique<juce::DrawableRectangle>();
    juce::Component::SafePointer<juce::Component> watched (shape.get());
    auto* shared = new RefCountedDrawable (std::move (shape));

    {
        IconBook book (3);
        EXPECT_EQ (book.getIcon (0), nullptr);
        book.setIcon (0, shared);
        book.setIcon (2, shared);
        book.setIcon (3, shared);
        book.setIcon (-1, shared);
        EXPECT_EQ (book.getIcon (2), shared);
        EXPECT_EQ (book.getIcon (5), nullptr);
        EXPECT_EQ (shared->getReferenceCount(), 2);

        book.setIcon (0, nullptr);
        EXPECT_EQ (shared->getReferenceCount(), 1);
        EXPECT_NE (watched.getComponent(), nullptr);
    }

    // The last handle deleted the shared object and its drawable.
    EXPECT_EQ (watched.getComponent(), nullptr);
}

TEST (DesaturateEffect, DrawsInGrey)
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), juce::Colours::red);
    juce::Image target (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (target);
    DesaturateEffect().applyEffect (image, g, 1.0f, 1.0f);

    const auto pixel = target.getPixelAt (1, 1);
    EXPECT_EQ (pixel.getRed(), pixel.getGreen());
    EXPECT_EQ (pixel.getGreen(), pixel.getBlue());
    EXPECT_EQ (pixel.getAlpha(), 255);
}

} // namespace TimedRepainterTest
