/*
 * Builds a skin of flat colours on the test device and runs two small probe programs against it,
 * one for the message box and one for the hard-button dialog. SetUp writes the skin after the base
 * fixture is ready; the Show methods then install a probe, start it and return its process while
 * the test looks up the window. The box's style, option and text travel as one command line, put
 * together in ShowBox and taken apart in BoxProbeMain. Each probe returns its dialog's result as
 * its exit code. Image names, pack file names and picture ids are repeated in several places and
 * must agree.
 */
#include "tests/tasks/BoxFixture.h"

#include "device/skinart/ImagePackWriter.h"
#include "device/skinart/PngCodec.h"
#include "tasks/HardButtonDialog.h"
#include "tasks/Resources.h"
#include "tasks/SkinMessageBox.h"
#include "tasks/TaskwardenIds.h"
#include "tasks/skin/TaskScreen.h"
#include "tasks/skin/TaskSkin.h"

#include "platform/user/User.h"
#include "support/ProgramFolder.h"

#include <sstream>

namespace taskwarden::testing {

namespace {

// Ends with a backslash because file paths are made by appending to it.
constexpr const char16_t* kFolder = u"\\Program Files\\Travona\\";
constexpr const char16_t* kBoxProbe = u"\\Program Files\\Travona\\BoxProbe.exe";
constexpr const char16_t* kButtonProbe = u"\\Program Files\\Travona\\ButtonProbe.exe";

// Adds one opaque picture of vertical colour bands to the pack. The list of colours must not be
// empty, since every pixel takes its colour from it.
void AddSolid(travona::skinart::ImagePackWriter& pack, std::int32_t id, int width, int height,
              const std::vector<ce::COLORREF>& columns) {
    travona::skinart::RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // Integer division picks the band: with width 32 and two colours, x from 0 to 15 gives index 0
    // and 16 to 31 gives 1. As x stays below width, the index stays below the number of colours.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Columns split the picture into equal parts of their colours, left to right.
            const ce::COLORREF colour = columns[static_cast<std::size_t>(x * static_cast<int>(columns.size()) / width)];
            std::uint8_t* p = image.at(x, y);
            p[0] = ce::GetRValue(colour);
            p[1] = ce::GetGValue(colour);
            p[2] = ce::GetBValue(colour);
            p[3] = 0xFF;
        }
    travona::skinart::PackPicture picture;
    picture.id = id;
    picture.width = width;
    picture.height = height;
    picture.png = travona::skinart::EncodePng(image, travona::skinart::PngChannels::Rgb);
    pack.Add(std::move(picture));
}

// The result is held in a local so that begin and end come from the same container.
std::string Bytes(const travona::skinart::ImagePackWriter& pack) {
    const auto bytes = pack.Bytes();
    return {bytes.begin(), bytes.end()};
}

// "STYLE OPTION TEXT": the box's style, 1 for the do-not-show option, and its text.
int BoxProbeMain(const std::u16string& commandLine) {
    std::u16string rest = commandLine;
    // Cuts the next word off the front of rest, so the order of calls is the order of the fields.
    // From "4 1 Really quit?" the first call gives "4", the second "1", and rest keeps "Really
    // quit?" with its blanks.
    auto word = [&rest] {
        const std::size_t blank = rest.find(u' ');
        std::u16string first = rest.substr(0, blank);
        rest = blank == std::u16string::npos ? u"" : rest.substr(blank + 1);
        return std::string(first.begin(), first.end());
    };
    const auto style = static_cast<ce::UINT>(std::stoul(word()));
    const bool option = word() == "1";
    // The plain function covers a box without the option; the option is asked for through the
    // dialog class itself.
    if (!option)
        return SkinMessageBox(rest, u"Travona", style);
    CSkinMessageBox dialog(rest, u"Travona", style, DoNotShow::On, nullptr);
    return static_cast<int>(dialog.DoModal());
}

// The skin is scaled by the height of the device's screen and declared before the dialog, so it
// outlives the dialog that is given it.
int ButtonProbeMain() {
    const std::u16string folder = support::ProgramFolder();
    const TaskSkin skin(folder, ScaleFactorFor(ce::GetSystemMetrics(ce::SM_CYSCREEN)));
    CHardButtonDialog dialog(skin, nullptr, ScreenCaptureButton(folder));
    return static_cast<int>(dialog.DoModal());
}

} // namespace

void BoxFixture::SetUp() {
    TaskFixture::SetUp();
    WriteBoxSkin();
}

// InstallImage refers to the probes by these names, and the resources are registered under the
// same ones, so a renamed probe has to change in all three places.
void BoxFixture::RegisterTestImages(ce::Device& device) {
    device.RegisterImage(u"boxprobe", [](ce::HINSTANCE, const std::u16string& commandLine, int) {
        return BoxProbeMain(commandLine);
    });
    device.RegisterImage(u"buttonprobe", [](ce::HINSTANCE, const std::u16string&, int) { return ButtonProbeMain(); });
    ce::RegisterImageResources(device, u"boxprobe", ProgramResources());
    ce::RegisterImageResources(device, u"buttonprobe", ProgramResources());
}

// Can be called again after SetUp to replace the skin, but before the box is shown. With iconPack
// false the icon file still exists and is still named in the index; its content is just not a
// pack, so it is the reading that fails.
void BoxFixture::WriteBoxSkin(bool iconPack) {
    const std::u16string interfaces = std::u16string(kFolder) + u"interfaces\\";
    WriteFile(interfaces + u"Default.inf", "; the task manager tests' own skin\n"
                                           "Color_BarBtm=10,20,30\n"
                                           "Color_TextBarBtm=255,255,255\n"
                                           "Color_Content=40,50,60\n"
                                           "Color_TextBarContent=250,250,0\n"
                                           "SkinGeneral=tgen.pak\n"
                                           "SkinKaloOption=topt.pak\n"
                                           "Skinbmsb24 = tbox.pak\n"
                                           "skinbmsb32=ticons.pak\n");
    travona::skinart::ImagePackWriter boxPack, iconPacks;
    // Even ids hold the pictures for scale 1 and odd ids those for scale 2. For s = 2 the title is
    // picture 1, 472 by 48, and the icon with k = 3 is picture 7, 40 by 40. Icons have the same
    // colour at both scales, so only their size tells which was drawn.
    for (int s = 1; s <= 2; ++s) {
        const int high = s - 1;
        AddSolid(boxPack, 0 + high, 236 * s, box::kTitleHeight * s, {box::kTitle[high]});
        AddSolid(boxPack, 2 + high, 77 * s, box::kButtonHeight * s, {box::kButton[high]});
        AddSolid(boxPack, 4 + high, 77 * s, box::kButtonHeight * s, {box::kPressed[high]});
        AddSolid(boxPack, 6 + high, 32 * s, 16 * s, {box::kClear, box::kTicked});
        for (int k = 0; k < 4; ++k)
            AddSolid(iconPacks, 2 * k + high, 20 * s, 20 * s, {box::kIcon[k]});
    }
    WriteFile(interfaces + u"tbox.pak", Bytes(boxPack));
    WriteFile(interfaces + u"ticons.pak", iconPack ? Bytes(iconPacks) : std::string("not a pack"));
}

void BoxFixture::WriteSoundTable(const std::string& text) {
    WriteFile(std::u16string(kFolder) + u"Sound\\Sound.inf", text);
}

// The text goes last because it may contain blanks. It is widened byte by byte, so it should be
// ASCII.
std::shared_ptr<ce::Process> BoxFixture::ShowBox(ce::UINT style, const std::string& text, bool option) {
    InstallImage(kBoxProbe, "boxprobe");
    const std::string args = std::to_string(style) + (option ? " 1 " : " 0 ") + text;
    auto process = Start(kBoxProbe, std::u16string(args.begin(), args.end()));
    Idle();
    return process;
}

std::shared_ptr<ce::Process> BoxFixture::ShowHardButtonDialog() {
    InstallImage(kButtonProbe, "buttonprobe");
    auto process = Start(kButtonProbe);
    Idle();
    return process;
}

// Searches afresh on each call and gives null when no such window exists, so it also tells whether
// the box has closed.
ce::HWND BoxFixture::BoxWindow() {
    ce::Device::HostScope scope(device());
    return ce::FindWindow(u"Dialog", u"");
}

ce::HWND BoxFixture::HardButtonWindow() {
    ce::Device::HostScope scope(device());
    return ce::FindWindow(u"Dialog", u"Kalo Option");
}

// Later lines overwrite earlier ones, so the last "sound " line of the status wins; substr(6)
// drops that six-character prefix.
std::string BoxFixture::LastSound() {
    std::istringstream lines(Console("status"));
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("sound "))
            last = line.substr(6);
    return last;
}

} // namespace taskwarden::testing
