#pragma once
// A bare device on the manual clock, of one screen size, with the default skin where the suite's
// programs look for it: what the benchmarks and the painting fuzz targets boot where a whole phone
// would cost more than the work they measure. Header-only, since those targets link no test kit;
// they define TRAVONA_DATA_DIR and TRAVONA_SKIN_DIR (the drawn packs of the build).

#include "platform/kernel/Device.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace travona::testing {

inline constexpr const char16_t* kSuiteFolder = u"\\Program Files\\Travona\\";
inline constexpr const char* kSkinFolder = "Program Files/Travona/interfaces"; // under the files root

// The default skin's layouts and packs, copied under `filesRoot`.
inline void InstallDefaultSkin(const std::filesystem::path& filesRoot) {
    namespace fs = std::filesystem;
    const fs::path interfaces = filesRoot / kSkinFolder;
    fs::create_directories(interfaces);
    for (const fs::path& from : {fs::path(TRAVONA_DATA_DIR) / "skin", fs::path(TRAVONA_SKIN_DIR)})
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), interfaces / entry.path().filename(), fs::copy_options::overwrite_existing);
}

inline std::unique_ptr<ce::Device> MakeSkinnedDevice(const std::filesystem::path& root, int width, int height) {
    auto device = std::make_unique<ce::Device>(ce::Device::Options{root, ce::ClockMode::Manual, std::nullopt});
    device->settings().screen_width = width;
    device->settings().screen_height = height;
    InstallDefaultSkin(device->files_root());
    return device;
}

} // namespace travona::testing
