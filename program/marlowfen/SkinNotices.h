#pragma once

#include "services/notices/UserNotices.h"

namespace marlowfen_program
{

/** Hands what the program must tell the performer (notices posted from any subsystem) to the
    skin's notification pane, through its script function "showNotice" (title, detail, kind). The
    latest notice posted before the skin was loaded is shown at once. Message thread. */
class SkinNotices final : private notices::UserNotices::Listener
{
public:
    SkinNotices();
    ~SkinNotices() override;

    /** The script function of the skin that shows a notice. */
    static constexpr const char* handler = "showNotice";

    /** Tells the performer that something they asked for has been done (an import), in the
        notification bar's colours for good news. Message thread. */
    static void tellDone (const juce::String& title, const juce::String& detail);

private:
    void userNoticePosted (const notices::UserNotice& notice) override;
};

} // namespace marlowfen_program
