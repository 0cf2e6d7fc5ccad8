#include "program/marlowfen/SkinNotices.h"

#include "maquillage/scripting/GuiActionManager.h"

namespace marlowfen_program
{

SkinNotices::SkinNotices()
{
    auto& road = notices::UserNotices::getInstance();
    road.addListener (this);

    if (const auto kept = road.getKept(); ! kept.empty())
        userNoticePosted (kept.back());
}

SkinNotices::~SkinNotices()
{
    notices::UserNotices::getInstance().removeListener (this);
}

void SkinNotices::userNoticePosted (const notices::UserNotice& notice)
{
    // The texts reach the script as values, never spliced into its source.
    maquillage::GuiActionManager::getInstance().callHandler (handler, { notice.title, notice.detail, "problem" }, "userNoticePosted");
}

void SkinNotices::tellDone (const juce::String& title, const juce::String& detail)
{
    maquillage::GuiActionManager::getInstance().callHandler (handler, { title, detail, "done" }, "tellDone");
}

} // namespace marlowfen_program
