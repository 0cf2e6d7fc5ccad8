/*
 * Puts a question on screen without blocking, through the caller's asker if there is one, else in
 * an alert window that calls the answer when it closes.
 */
#include "engine/packs/PackQuestion.h"

namespace marlowfen_engine
{

PackQuestion PackQuestion::okCancel (const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
{
    return { icon, title, message, { juce::translate ("OK"), juce::translate ("Cancel") } };
}

void PackQuestion::ask (const Asker& asker, const PackQuestion& question, Answer answer)
{
    if (asker)
    {
        asker (question, std::move (answer));
        return;
    }

    auto* callback = juce::ModalCallbackFunction::create ([answer = std::move (answer)] (int result) { answer (result); });
    const auto& b = question.buttons;

    // The box is chosen by the number of buttons, and that fixes the answers: 2 can come only from
    // the three-button box. Buttons past the third are not shown.
    if (b.size() >= 3)
        juce::AlertWindow::showYesNoCancelBox (question.icon, question.title, question.message, b[0], b[1], b[2], nullptr, callback);
    else
        juce::AlertWindow::showOkCancelBox (question.icon, question.title, question.message, b[0], b[1], nullptr, callback);
}

} // namespace marlowfen_engine
