#pragma once
// Small forecast pages made for the tests, in the form the two weather sites serve: provider A's town
// pages as windows-1251 bytes with the table in a script variable, provider B's two mobile pages.

#include <string>
#include <string_view>
#include <vector>

namespace weathertest {

// The image folder that the test pages use for provider A's pictures.
inline constexpr const char* kImagePrefix = "http://img.test/images/";

// One column of provider A's table, each cell as the page holds it, written in UTF-8.
struct PeriodA {
    std::string header; // e.g. "Ночь<br><span class=sml>дек 31 Пн</span>"
    std::string sky = "sun.gif";
    std::string precipitation = "sky.gif";
    std::string pair1 = "745<br>743";
    std::string pair2 = "-3<br>-1";
    std::string pair3 = "80<br>75";
    std::string wind = "ЮЗ<br>2-4";
};

// A header cell for a day part ("Ночь", "Утро", "День", "Вечер") and date words ("дек 31 Пн").
std::string HeaderCell(std::string_view dayPart, std::string_view dateWords);

// The page's bytes in windows-1251; exactly eleven periods are expected, fewer leave cells out.
std::string ProviderAPage(const std::vector<PeriodA>& periods);

// UTF-8 text as windows-1251 bytes.
std::string Cp1251(std::string_view utf8);

// Bytes widened one code unit each, as the page download's conversion under code page 1252 leaves
// the letters of a windows-1251 page.
std::u16string Widened(std::string_view bytes);

// Provider B: the current conditions and the forecast periods of a page.
struct PeriodB {
    std::string heading; // e.g. "Wed, Mar 11"; unused for "Now"
    std::string icon = "1.png";
    std::string words = "Sunny";
    std::string first = "5"; // the text just before the first "&#176"
    std::string second = "-2";
};
std::string ProviderBFirstPage(const PeriodB& now, const std::vector<PeriodB>& periods);
std::string ProviderBSecondPage(const std::vector<PeriodB>& periods);

} // namespace weathertest
