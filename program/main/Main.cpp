// Calderwave's entry point: for now an application with its empty main window.
#include <juce_gui_basics/juce_gui_basics.h>

namespace calderwave
{

class MainWindow final : public juce::DocumentWindow
{
public:
    MainWindow()
        : juce::DocumentWindow ("Calderwave", juce::Colour (0xff202020), juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        setResizable (true, true);
        centreWithSize (1280, 800);
        setVisible (true);
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
};

class Application final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Calderwave"; }
    const juce::String getApplicationVersion() override { return "1.4.7"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override { mainWindow = std::make_unique<MainWindow>(); }
    void shutdown() override { mainWindow.reset(); }

private:
    std::unique_ptr<MainWindow> mainWindow;
};

} // namespace calderwave

START_JUCE_APPLICATION (calderwave::Application)
