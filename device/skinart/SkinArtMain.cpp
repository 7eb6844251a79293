// Draws the default skin's pictures and writes them as PNG files and image packs:
//   travona_skinart SKIN_SOURCE_DIR OUT_DIR [--preview]
// SKIN_SOURCE_DIR holds the layout files the pictures are made to fit. OUT_DIR receives the packs
// named by Default.inf, and png/ with each pack's pictures and the manifest it was built from, so
// `travona pack build` can make the same pack again. --preview also writes preview/ with pictures of
// whole screens.

#include "device/skinart/LockArt.h"
#include "device/skinart/MessageBoxArt.h"
#include "device/skinart/PackManifest.h"
#include "device/skinart/Preview.h"
#include "device/skinart/TaskArt.h"
#include "device/skinart/WeatherArt.h"

#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using namespace travona::skinart;

namespace {

// A pack serves a screen size and its rotation; square screens have only one layout.
struct LockPack {
    const char* name;
    int width;
    int height;
};
constexpr LockPack kLockPacks[] = {
    {"Lock240x320", 240, 320}, {"Lock240x400", 240, 400}, {"Lock240x240", 240, 240},
    {"Lock320x320", 320, 320}, {"Lock480x640", 480, 640}, {"Lock480x800", 480, 800},
    {"Lock480x480", 480, 480}, {"Lock640x640", 640, 640},
};
constexpr int kLandscapeOffset = 300;
constexpr int kSeparatorId = 8;
constexpr int kBackgroundId = 9;
constexpr int kPreviewWeatherCode = 13;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

SkinLayout LayoutOf(const fs::path& source, int width, int height) {
    return SkinLayout::Load(source / (std::to_string(width) + "x" + std::to_string(height) + ".inf"), width,
                            height);
}

void WritePack(const fs::path& out, const std::string& name, const std::map<int, RgbaImage>& pictures) {
    const fs::path folder = out / "png" / name;
    fs::create_directories(folder);
    std::ofstream manifest(out / "png" / (name + ".txt"));
    manifest << "# " << name << ".pak: image id, then its picture\n";
    for (const auto& [id, picture] : pictures) {
        const std::string file = std::to_string(id) + ".png";
        WriteFile(folder / file,
                  EncodePng(picture, picture.has_alpha ? PngChannels::Rgba : PngChannels::Rgb));
        manifest << id << ' ' << name << '/' << file << '\n';
    }
    manifest.close();
    std::string error;
    const auto pack = BuildPack(out / "png" / (name + ".txt"), &error);
    if (!pack)
        throw std::runtime_error(error);
    WriteFile(out / (name + ".pak"), *pack);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: travona_skinart SKIN_SOURCE_DIR OUT_DIR [--preview]\n";
        return 2;
    }
    const fs::path source = argv[1], out = argv[2];
    const bool preview = argc > 3 && std::string(argv[3]) == "--preview";
    try {
        fs::create_directories(out);
        Faces faces;
        std::map<int, RgbaImage> weather[2];
        for (int scale = 1; scale <= 2; ++scale) {
            for (int code = 0; code < kWeatherCodes; ++code)
                weather[scale - 1][code] = WeatherIcon(code, scale, faces);
            WritePack(out, "Weather" + std::to_string(scale) + "x", weather[scale - 1]);
        }
        if (preview) {
            // Every weather icon over the wallpaper's colours, ten to a row.
            fs::create_directories(out / "preview");
            const int size = 2 * kWeatherIconSize, gap = 8;
            Canvas sheet(10 * (size + gap) + gap, 3 * (size + gap) + gap, Color::Hex(0x15234A));
            for (const auto& [code, icon] : weather[1]) {
                Canvas tile(icon.width, icon.height);
                for (int y = 0; y < icon.height; ++y)
                    for (int x = 0; x < icon.width; ++x) {
                        const std::uint8_t* p = icon.at(x, y);
                        tile.Blend(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}, p[3] / 255.0f);
                    }
                sheet.Draw(tile, gap + (code % 10) * (size + gap), gap + (code / 10) * (size + gap));
            }
            RgbaImage image = sheet.ToImage();
            WriteFile(out / "preview" / "weather.png", EncodePng(image, PngChannels::Rgb));
        }
        // The task manager's packs: one per scale, the second named as the program finds it at scale 2.
        for (int scale = 1; scale <= 2; ++scale) {
            const TaskArt art(scale, faces);
            const std::string suffix = scale == 2 ? "_VGA" : "";
            WritePack(out, "TaskGeneral" + suffix, art.General());
            WritePack(out, "TaskOption" + suffix, art.Option());
        }
        // The task manager's message box: one pack of box pictures and one of icons, each holding both
        // scales.
        const MessageBoxArt boxArt(faces);
        WritePack(out, "TaskMsgBox", boxArt.Box());
        WritePack(out, "TaskMsgIcons", boxArt.Icons());
        for (const LockPack& pack : kLockPacks) {
            const SkinLayout upright = LayoutOf(source, pack.width, pack.height);
            const SkinLayout turned = LayoutOf(source, pack.height, pack.width);
            const LockArt uprightArt(upright, faces);
            std::map<int, RgbaImage> pictures = uprightArt.Pictures();
            pictures[kSeparatorId] = uprightArt.Separator();
            pictures[kBackgroundId] = uprightArt.Background();
            const LockArt turnedArt(turned, faces);
            pictures[kSeparatorId + kLandscapeOffset] = turnedArt.Separator();
            pictures[kBackgroundId + kLandscapeOffset] = turnedArt.Background();
            WritePack(out, pack.name, pictures);
            if (!preview)
                continue;
            fs::create_directories(out / "preview");
            for (const SkinLayout* layout : {&upright, &turned}) {
                const std::string size =
                    std::to_string(layout->width()) + "x" + std::to_string(layout->height());
                const RgbaImage& icon = weather[layout->scale() - 1].at(kPreviewWeatherCode);
                const std::pair<PreviewMode, const char*> modes[] = {{PreviewMode::Locked, ""},
                                                                     {PreviewMode::IncomingCall, "-call"},
                                                                     {PreviewMode::NewMessage, "-sms"}};
                for (const auto& [mode, suffix] : modes)
                    WriteFile(
                        out / "preview" / (size + suffix + ".png"),
                        EncodePng(PreviewLockScreen(*layout, pictures, icon, faces, mode), PngChannels::Rgb));
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "travona_skinart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
