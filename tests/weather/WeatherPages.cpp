/*
 * Builds the two providers' pages as strings from period structs. Provider A's page is a table
 * with one row per kind of value and one column per period, put together in UTF-8 and turned into
 * windows-1251 as the last step. Provider B's pages are a run of blocks, one per period, and stay
 * as they are.
 */
#include "tests/weather/WeatherPages.h"

#include <iconv.h>

#include <stdexcept>

namespace weathertest {

std::string Cp1251(std::string_view utf8) {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no CP1251 conversion");
    // A UTF-8 character takes at least one byte and its CP1251 form exactly one, so this room
    // cannot run out.
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &to, &outLeft);
    // Closed before the result is looked at, so the throw below does not leak the descriptor.
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        throw std::runtime_error("text not in CP1251");
    // `outLeft` counts the unused bytes at the end, which are cut off here.
    out.resize(out.size() - outLeft);
    return out;
}

std::u16string Widened(std::string_view bytes) {
    std::u16string text;
    // Going through unsigned char keeps bytes from 0x80 up positive: 0xCF becomes U+00CF, where a
    // signed char would give U+FFCF.
    for (const char c : bytes)
        text += static_cast<char16_t>(static_cast<unsigned char>(c));
    return text;
}

std::string HeaderCell(std::string_view dayPart, std::string_view dateWords) {
    return std::string(dayPart) + "<br><span class=sml>" + std::string(dateWords) + "</span>";
}

std::string ProviderAPage(const std::vector<PeriodA>& periods) {
    // Builds one row: the label, then a cell from each period in turn. `cell` picks the value, so
    // all rows keep the same column order.
    auto row = [&](const char* label, auto cell) {
        std::string text = "<tr><td class=l>" + std::string(label) + "</td>";
        for (const PeriodA& p : periods)
            text += "<td class=c>" + cell(p) + "</td>";
        return text + "</tr>";
    };
    auto picture = [](const std::string& name) {
        return "<img src=\"" + std::string(kImagePrefix) + name + "\" width=55 height=55>";
    };
    std::string table = "<table class=frc>";
    table += row("Время", [](const PeriodA& p) { return p.header; });
    table += row("Облачность", [&](const PeriodA& p) { return picture(p.sky); });
    table += row("Осадки", [&](const PeriodA& p) { return picture(p.precipitation); });
    table += row("Давление", [](const PeriodA& p) { return p.pair1; });
    table += row("Температура", [](const PeriodA& p) { return p.pair2; });
    table += row("Влажность", [](const PeriodA& p) { return p.pair3; });
    table += row("Ветер", [](const PeriodA& p) { return p.wind; });
    table += "</table>";
    // The table sits inside a script string in single quotes, so its cells must hold no single
    // quote and no line break; the markup above uses double quotes for that reason.
    const std::string page = "<html><head><title>Погода</title></head><body><script>var frc='" + table +
                             "';document.write(frc);</script></body></html>";
    return Cp1251(page);
}

namespace {
// Each temperature stands directly before its `&#176;`. An empty one leaves the span's tag there
// instead of a number.
std::string PeriodBlock(const PeriodB& p) {
    return "<div class=fc><h4>" + p.heading + "</h4><img src='/m/images/icons/" + p.icon + "' alt='" +
           p.words + "'/><span class=hi>" + p.first + "&#176;F</span> <span class=lo>" + p.second +
           "&#176;F</span></div>";
}
} // namespace

// The current conditions come before the forecast blocks and have one temperature and no h4
// heading.
std::string ProviderBFirstPage(const PeriodB& now, const std::vector<PeriodB>& periods) {
    std::string page = "<html><body><div class=cc><b>Now</b><img src=\"/m/images/icons/" + now.icon +
                       "\" alt='" + now.words + "'/><span class=t>" + now.first + "&#176;F</span></div>";
    for (const PeriodB& p : periods)
        page += PeriodBlock(p);
    return page + "</body></html>";
}

std::string ProviderBSecondPage(const std::vector<PeriodB>& periods) {
    std::string page = "<html><body>";
    for (const PeriodB& p : periods)
        page += PeriodBlock(p);
    return page + "</body></html>";
}

} // namespace weathertest
