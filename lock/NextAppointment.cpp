#include "lock/NextAppointment.h"

#include "lock/Elements.h"
#include "lock/FontHeights.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "platform/user/User.h"

#include <string>

namespace lockveil {

namespace {

constexpr ce::COLORREF kTextColour = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::UINT kTopLeftText = ce::DT_LEFT | ce::DT_TOP | ce::DT_SINGLELINE | ce::DT_NOPREFIX;
constexpr std::u16string_view kEllipsis = u"...";
constexpr int kEllipsisChars = 3;
constexpr int kNoon = 12;

int TextWidth(ce::HDC dc, std::u16string_view text) {
    ce::SIZE extent{};
    ce::GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

} // namespace

std::u16string FormatAppointmentStart(const ce::SYSTEMTIME& start) {
    const int hour = start.wHour > kNoon ? start.wHour - kNoon : start.wHour;
    std::u16string text = ce::DecimalText(start.wMonth) + u"/" + ce::DecimalText(start.wDay) + u"/" + ce::DecimalText(start.wYear) +
                          u" - " + ce::DecimalText(hour) + u":";
    if (start.wMinute < 10)
        text += u'0';
    text += ce::DecimalText(start.wMinute);
    text += start.wHour < kNoon ? u" AM" : u" PM";
    return text;
}

std::u16string ShortenToScreen(ce::HDC dc, std::u16string_view text, int screenWidth, int n) {
    if (TextWidth(dc, text) < screenWidth)
        return std::u16string(text);
    const int kept = n - kEllipsisChars;
    if (kept <= 0)
        return std::u16string(kEllipsis);
    return std::u16string(text.substr(0, static_cast<std::size_t>(kept))) + std::u16string(kEllipsis);
}

NextAppointment::NextAppointment(LockSkin& skin) : m_skin(skin) {}

NextAppointment::~NextAppointment() {
    Logoff();
}

void NextAppointment::Logon() {
    if (m_app)
        return;
    m_comStarted = ce::SUCCEEDED(ce::CoInitializeEx(nullptr, ce::COINIT_MULTITHREADED));
    if (!m_comStarted)
        return;
    std::shared_ptr<ce::IPOutlookApp> app;
    if (ce::FAILED(ce::CoCreateInstance(ce::CLSID_Application, nullptr, ce::CLSCTX_INPROC_SERVER,
                                        ce::IID_IPOutlookApp, &app)) ||
        !app || ce::FAILED(app->Logon(ce::HWND{})))
        return;
    m_app = std::move(app);
}

void NextAppointment::Logoff() {
    if (m_app) {
        m_app->Logoff();
        m_app.reset();
    }
    if (m_comStarted) {
        ce::CoUninitialize();
        m_comStarted = false;
    }
}

void NextAppointment::Refresh() {
    m_subject = kNoAppointment;
    m_startTime.clear();
    if (!m_app)
        return;
    std::shared_ptr<ce::IFolder> calendar;
    std::shared_ptr<ce::IPOutlookItemCollection> items;
    if (ce::FAILED(m_app->GetDefaultFolder(ce::olFolderCalendar, &calendar)) || !calendar ||
        ce::FAILED(calendar->get_Items(&items)) || !items)
        return;
    int count = 0;
    if (ce::FAILED(items->get_Count(&count)) || count <= 0)
        return;
    ce::SYSTEMTIME now;
    ce::GetLocalTime(&now);
    ce::DATE current = 0;
    if (!ce::SystemTimeToVariantTime(&now, &current))
        return;
    // Collection order decides, not the start: the first item still to come is the one shown.
    for (int index = 1; index <= count; ++index) {
        std::shared_ptr<ce::IDispatch> item;
        std::shared_ptr<ce::IAppointment> appointment;
        ce::DATE start = 0;
        if (ce::FAILED(items->Item(index, &item)) || ce::FAILED(ce::QueryInterface(item, &appointment)) ||
            ce::FAILED(appointment->get_Start(&start)) || start <= current)
            continue;
        std::u16string subject;
        appointment->get_Subject(&subject);
        m_subject = subject.substr(0, kAppointmentTextChars);
        ce::SYSTEMTIME when;
        if (ce::VariantTimeToSystemTime(start, &when))
            m_startTime = FormatAppointmentStart(when).substr(0, kAppointmentTextChars);
        return;
    }
}

void NextAppointment::Draw(ce::HDC dc) {
    const int height = LayoutFontHeight(kAppointmentFontLargeSquare, kAppointmentFont, m_skin.scale());
    const int screenWidth = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    int n = 0;
    {
        const SkinFont bold(dc, height, ce::FW_BOLD, ce::DEFAULT_QUALITY);
        const int letter = TextWidth(dc, u"O");
        n = letter > 0 ? screenWidth / letter : 0;
        DrawBoxText(dc, ShortenToScreen(dc, m_subject, screenWidth, n), m_skin[ELEMENT_APPOINTMENT_TEXT],
                    kTopLeftText, kTextColour);
    }
    const SkinFont regular(dc, height, ce::FW_NORMAL, ce::DEFAULT_QUALITY);
    DrawBoxText(dc, ShortenToScreen(dc, m_startTime, screenWidth, n), m_skin[ELEMENT_APPOINTMENT_TIME],
                kTopLeftText, kTextColour);
    DrawBoxText(dc, std::u16string(kDottedRuleLength, u'.'), m_skin[ELEMENT_DOT_LINE], kTopLeftText,
                kTextColour);
}

} // namespace lockveil
