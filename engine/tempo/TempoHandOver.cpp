/*
 * Hands the latest posted tempo to the message thread. post() stores the value before it triggers
 * the update, so the callback finds that tempo or a newer one.
 */
#include "engine/tempo/TempoHandOver.h"

namespace marlowfen_engine
{

TempoHandOver::~TempoHandOver()
{
    cancelPendingUpdate();
}

void TempoHandOver::setTarget (std::function<void (double)> newTarget)
{
    target = std::move (newTarget);
}

void TempoHandOver::post (double bpm)
{
    latest.store (bpm);
    triggerAsyncUpdate();
}

void TempoHandOver::handleAsyncUpdate()
{
    if (target)
        target (latest.load());
}

} // namespace marlowfen_engine
