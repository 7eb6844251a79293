#include "lock/MessagePanel.h"

#include "lock/Elements.h"
#include "lock/FontHeights.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"
#include "support/ScreenLayout.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Strings.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

#include <string>

namespace lockveil {

namespace {

constexpr ce::COLORREF kTextColour = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::UINT kTitleFormat = ce::DT_CENTER | ce::DT_VCENTER | ce::DT_NOPREFIX;

} // namespace

std::u16string MessageTitle(int unreadSms) {
    std::u16string title = u"You have " + ce::DecimalText(unreadSms) + u" new SMS";
    if (unreadSms > 1)
        title += u's';
    return title;
}

MessagePanel::MessagePanel(LockSkin& skin, const StatusValues& status, const DiagnosticLog& log)
    : m_skin(skin), m_status(status), m_log(log) {}

void MessagePanel::Draw(ce::HDC dc) {
    DrawKeyed(dc, m_skin.Picture(IMAGE_MSG_PANEL), m_skin[ELEMENT_MSG_BACKGROUND]);
    DrawKeyed(dc, m_skin.Picture(IMAGE_MSG_BUTTON), m_skin[ELEMENT_MSG_BUTTON]);
    const bool large = support::CurrentLayout() == support::ScreenLayout::LargeSquare;
    const SkinFont font(dc, LayoutFontHeight(kMessageTitleFontLargeSquare, kMessageTitleFont, m_skin.scale()),
                        large ? ce::FW_BOLD : ce::FW_SEMIBOLD, ce::DEFAULT_QUALITY);
    DrawBoxText(dc, MessageTitle(m_status.value(StatusValue::UnreadSms)), m_skin[ELEMENT_MSG_TITLE],
                kTitleFormat, kTextColour);
    DrawBoxText(dc, u"", m_skin[ELEMENT_MSG_PHONE_NO], kTitleFormat, kTextColour);
}

void MessagePanel::DrawPressed(ce::HDC dc, int element) {
    if (element != ELEMENT_MSG_BUTTON)
        return;
    m_log.AppendLog(u"VerifyDrawBtnNewMsgPressed");
    DrawKeyed(dc, m_skin.Picture(IMAGE_MSG_BUTTON_PRESSED), m_skin[ELEMENT_MSG_BUTTON]);
}

void MessagePanel::OpenInbox() {
    ce::SHELLEXECUTEINFO info;
    info.lpVerb = u"open";
    info.lpFile = kMessagingExe;
    info.lpParameters = kSmsInboxParameters;
    info.nShow = ce::SW_SHOWNORMAL;
    ce::ShellExecuteEx(&info);
}

} // namespace lockveil
