#pragma once
// Makes a device root ready to boot: the stock folders of the phone, an image file for each stock
// program and each program of the suite, the files the suite installs, and the device settings.
// Provisioning a root again adds what is missing and never touches what the user made or changed
// (the registry, data files, profiles); `force` rewrites the stock files only.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace travona {

struct ProvisionOptions {
    std::optional<std::pair<int, int>> screen; // --screen WxH: written to the device settings
    bool force = false;                        // --force: rewrite the stock files
    std::filesystem::path data_dir;            // a data folder to install from; empty: the built-in one
    std::filesystem::path generated_dir;       // a folder of files made at build time; empty: built-in
};

// A program that the device starts from an image file. The image is the file name without its
// extension, in lower case ("Lockveil.exe" names "lockveil").
struct StockProgram {
    std::u16string_view folder; // device folder of the image file
    std::u16string_view file;
};

// A file copied into the device.
struct InstallFile {
    enum class Origin { Data, Generated };
    enum class Kind {
        Stock,    // ours: rewritten by force
        UserData, // a starting point the user may edit: installed only when missing
    };
    Origin origin;
    std::string_view source;         // relative to the data or generated folder
    std::u16string_view device_path; // full device path of the installed file
    Kind kind;
};

std::span<const std::u16string_view> StockFolders();
std::span<const StockProgram> StockPrograms();
std::span<const InstallFile> InstallFiles();

// The text of the image file `file` ("Lockveil.exe"): one line naming its image, line end included.
std::string ImageFileText(std::u16string_view file);

// Throws std::runtime_error with one sentence when the root cannot be made ready.
void Provision(const std::filesystem::path& root, const ProvisionOptions& options);

} // namespace travona
