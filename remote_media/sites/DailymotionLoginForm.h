#pragma once

#include "remote_media/LoginForm.h"

namespace remote_media
{

/** The sign-in window of Dailymotion. */
class DailymotionLoginForm : public LoginForm
{
public:
    DailymotionLoginForm (const ServiceInfos& infos, AuthInfo& token) : LoginForm (infos, token, "Dailymotion", "dailymotionLogo") {}
};

} // namespace remote_media
