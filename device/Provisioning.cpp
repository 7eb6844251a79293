/*
 * Prepares a root folder so that a device can run on it. Provision checks the request, makes the
 * root, and then fills it in order: folders, program files, shortcuts, data files, registry and
 * settings. The file steps walk the constant tables and pass through Install, which decides
 * whether an existing file stays and leaves the writing to WriteReplacing. Running it again on the
 * same root fills in what is missing, and the force option also restores stock files. Failures the
 * code checks for end in Refuse, which throws, so the steps already done stay on disk.
 */
#include "device/Provisioning.h"

#include "device/BuiltInFiles.h"
#include "device/console/WeatherLineCommands.h"
#include "device/stock/HardwareButtons.h"
#include "device/stock/PhoneDefaults.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/DeviceSettingsFile.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryApi.h"
#include "platform/shell/Shortcut.h"

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace travona {

namespace {

namespace fs = std::filesystem;

// Starts the text of every installed program file; the trailing space separates it from the image
// name that ImageFileText adds.
constexpr std::string_view kImageMagic = "TRAVONA-IMAGE ";
// The device's own file tree lives in this folder under the root, while the registry file sits
// beside it in the root itself.
constexpr const char* kFilesFolder = "fs";

// Parents come before their children, because MakeFolders goes through the list in order. The
// later steps make no folders, so a file installed somewhere new needs its folder added here.
constexpr std::array kStockFolders = {
    std::u16string_view{u"\\Windows"},
    std::u16string_view{u"\\Windows\\StartUp"},
    std::u16string_view{u"\\Windows\\Start Menu"},
    std::u16string_view{u"\\Windows\\Start Menu\\Programs"},
    std::u16string_view{u"\\Windows\\Start Menu\\Programs\\Accessories"},
    std::u16string_view{u"\\Windows\\Start Menu\\Programs\\Tools"},
    std::u16string_view{u"\\My Documents"},
    std::u16string_view{u"\\Program Files"},
    std::u16string_view{u"\\Program Files\\Travona"},
    std::u16string_view{u"\\Program Files\\Travona\\interfaces"},
    std::u16string_view{u"\\Program Files\\Travona\\weather"},
    std::u16string_view{u"\\Program Files\\Travona\\profiles"},
    std::u16string_view{u"\\Program Files\\Travona\\Sound"},
    std::u16string_view{u"\\Program Files\\Travona\\Contact Image"},
};

// Written without a closing backslash, since Join puts one between folder and file.
constexpr std::u16string_view kSuiteFolder = u"\\Program Files\\Travona";
constexpr std::u16string_view kWindowsFolder = u"\\Windows";

// Each entry becomes a small text file, not a real executable. The file name also decides the
// image name inside it, so renaming an entry changes which registered program it stands for.
constexpr std::array kStockPrograms = {
    StockProgram{kSuiteFolder, u"Lockveil.exe"},   StockProgram{kSuiteFolder, u"Taskwarden.exe"},
    StockProgram{kSuiteFolder, u"Skyfetch.exe"},   StockProgram{kSuiteFolder, u"Chimecart.exe"},
    StockProgram{kSuiteFolder, u"Facefetch.exe"},  StockProgram{kSuiteFolder, u"Profilix.exe"},
    StockProgram{kSuiteFolder, u"Swipedeck.exe"},  StockProgram{kWindowsFolder, u"shell32.exe"},
    StockProgram{kWindowsFolder, u"cprog.exe"},    StockProgram{kWindowsFolder, u"tmail.exe"},
    StockProgram{kWindowsFolder, u"poutlook.exe"}, StockProgram{kWindowsFolder, u"fexplore.exe"},
    StockProgram{kWindowsFolder, u"ctlpnl.exe"},   StockProgram{kWindowsFolder, u"iexplore.exe"},
    StockProgram{kWindowsFolder, u"wmplayer.exe"}, StockProgram{kWindowsFolder, u"Notes.exe"},
    StockProgram{kSuiteFolder, u"Procwatch.exe"},  StockProgram{kSuiteFolder, u"Snapgrab.exe"},
    StockProgram{kSuiteFolder, u"Taskflip.EXE"},   StockProgram{kWindowsFolder, u"LongList.exe"},
    StockProgram{kWindowsFolder, u"Folders.exe"},  StockProgram{kWindowsFolder, u"InkNote.exe"},
    StockProgram{kWindowsFolder, u"WebPage.exe"},
    // Libraries are image files too, naming the device's library images.
    StockProgram{kWindowsFolder, u"outres.dll"},   StockProgram{kWindowsFolder, u"phone.dll"},
    StockProgram{kWindowsFolder, u"shellres.dll"},
    StockProgram{kWindowsFolder, u"cplmain.cpl"},  StockProgram{kWindowsFolder, u"sounds.cpl"},
    StockProgram{kWindowsFolder, u"connect.cpl"},  StockProgram{kWindowsFolder, u"about.cpl"},
};

// Files the suite installs, added as the programs that need them arrive.
constexpr std::array kInstallFiles = {
    // The default skin: its index, a layout per screen size, and the packs drawn at build time.
    InstallFile{InstallFile::Origin::Data, "skin/Default.inf", u"\\Program Files\\Travona\\interfaces\\Default.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/240x320.inf", u"\\Program Files\\Travona\\interfaces\\240x320.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/320x240.inf", u"\\Program Files\\Travona\\interfaces\\320x240.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/480x640.inf", u"\\Program Files\\Travona\\interfaces\\480x640.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/640x480.inf", u"\\Program Files\\Travona\\interfaces\\640x480.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/240x240.inf", u"\\Program Files\\Travona\\interfaces\\240x240.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/480x480.inf", u"\\Program Files\\Travona\\interfaces\\480x480.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/240x400.inf", u"\\Program Files\\Travona\\interfaces\\240x400.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/480x800.inf", u"\\Program Files\\Travona\\interfaces\\480x800.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/400x240.inf", u"\\Program Files\\Travona\\interfaces\\400x240.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/800x480.inf", u"\\Program Files\\Travona\\interfaces\\800x480.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/320x320.inf", u"\\Program Files\\Travona\\interfaces\\320x320.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "skin/640x640.inf", u"\\Program Files\\Travona\\interfaces\\640x640.inf",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Lock240x320.pak", u"\\Program Files\\Travona\\interfaces\\Lock240x320.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Lock240x400.pak", u"\\Program Files\\Travona\\interfaces\\Lock240x400.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Lock240x240.pak", u"\\Program Files\\Travona\\interfaces\\Lock240x240.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Lock320x320.pak", u"\\Program Files\\Travona\\interfaces\\Lock320x320.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Lock480x640.pak", u"\\Program Files\\Travona\\interfaces\\Lock480x640.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Lock480x800.pak", u"\\Program Files\\Travona\\interfaces\\Lock480x800.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Lock480x480.pak", u"\\Program Files\\Travona\\interfaces\\Lock480x480.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Lock640x640.pak", u"\\Program Files\\Travona\\interfaces\\Lock640x640.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Weather1x.pak", u"\\Program Files\\Travona\\interfaces\\Weather1x.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "Weather2x.pak", u"\\Program Files\\Travona\\interfaces\\Weather2x.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "TaskGeneral.pak", u"\\Program Files\\Travona\\interfaces\\TaskGeneral.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "TaskGeneral_VGA.pak", u"\\Program Files\\Travona\\interfaces\\TaskGeneral_VGA.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "TaskOption.pak", u"\\Program Files\\Travona\\interfaces\\TaskOption.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "TaskOption_VGA.pak", u"\\Program Files\\Travona\\interfaces\\TaskOption_VGA.pak",
                InstallFile::Kind::Stock},
    // Taskwarden's message box packs, and its sound table with the sounds it names.
    InstallFile{InstallFile::Origin::Generated, "TaskMsgBox.pak", u"\\Program Files\\Travona\\interfaces\\TaskMsgBox.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Generated, "TaskMsgIcons.pak", u"\\Program Files\\Travona\\interfaces\\TaskMsgIcons.pak",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "sound/Sound.inf", u"\\Program Files\\Travona\\Sound\\Sound.inf",
                InstallFile::Kind::UserData},
    InstallFile{InstallFile::Origin::Data, "sound/success.wav", u"\\Program Files\\Travona\\Sound\\success.wav",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "sound/warning.wav", u"\\Program Files\\Travona\\Sound\\warning.wav",
                InstallFile::Kind::Stock},
    InstallFile{InstallFile::Origin::Data, "sound/error.wav", u"\\Program Files\\Travona\\Sound\\error.wav",
                InstallFile::Kind::Stock},
    // Example profiles, as the suite's settings screens would leave them; the user's to change.
    InstallFile{InstallFile::Origin::Data, "profiles/Normal", u"\\Program Files\\Travona\\profiles\\Normal",
                InstallFile::Kind::UserData},
    InstallFile{InstallFile::Origin::Data, "profiles/Silent", u"\\Program Files\\Travona\\profiles\\Silent",
                InstallFile::Kind::UserData},
    InstallFile{InstallFile::Origin::Data, "profiles/Meeting", u"\\Program Files\\Travona\\profiles\\Meeting",
                InstallFile::Kind::UserData},
    // Swipedeck's example settings, which leave every program its finger scrolling.
    InstallFile{InstallFile::Origin::Data, "swipedeck/Slidewise.Cfg", u"\\Program Files\\Travona\\Slidewise.Cfg",
                InstallFile::Kind::UserData},
};

// What the phone starts after its shell, as shortcuts in the StartUp folder.
struct StartUpShortcut {
    // A full device path, unlike the menu entries below, which are relative to kProgramsMenu.
    std::u16string_view shortcut;
    std::u16string_view target;
};
// These are installed without arguments. Phone::Boot starts what its search of the folder returns,
// so the order here does not set the order of starting.
constexpr std::array kStartUpShortcuts = {
    StartUpShortcut{u"\\Windows\\StartUp\\cprog.lnk", u"\\Windows\\cprog.exe"},
    StartUpShortcut{u"\\Windows\\StartUp\\Lockveil.lnk", u"\\Program Files\\Travona\\Lockveil.exe"},
    StartUpShortcut{u"\\Windows\\StartUp\\Swipedeck.lnk", u"\\Program Files\\Travona\\Swipedeck.exe"},
};

// The Start menu: shortcuts at the top of the Programs folder and in its sub-folders.
struct MenuShortcut {
    // Relative to kProgramsMenu and may include a sub-folder: "Accessories\Notes.lnk" ends up as
    // "\Windows\Start Menu\Programs\Accessories\Notes.lnk". That sub-folder has to be in
    // kStockFolders.
    std::u16string_view shortcut;
    std::u16string_view target;
    // Contacts, Calendar and Tasks all start poutlook.exe and differ only in this text.
    std::u16string_view arguments;
};
constexpr std::u16string_view kProgramsMenu = u"\\Windows\\Start Menu\\Programs";
constexpr std::array kStartMenuShortcuts = {
    MenuShortcut{u"Taskwarden.lnk", u"\\Program Files\\Travona\\Taskwarden.exe", u""},
    MenuShortcut{u"Internet Explorer.lnk", u"\\Windows\\iexplore.exe", u""},
    MenuShortcut{u"Windows Media.lnk", u"\\Windows\\wmplayer.exe", u""},
    MenuShortcut{u"Messaging.lnk", u"\\Windows\\tmail.exe", u""},
    MenuShortcut{u"Phone.lnk", u"\\Windows\\cprog.exe", u""},
    MenuShortcut{u"Contacts.lnk", u"\\Windows\\poutlook.exe", u"contacts"},
    MenuShortcut{u"Calendar.lnk", u"\\Windows\\poutlook.exe", u"calendar"},
    MenuShortcut{u"Tasks.lnk", u"\\Windows\\poutlook.exe", u"tasks"},
    MenuShortcut{u"Accessories\\Notes.lnk", u"\\Windows\\Notes.exe", u""},
    MenuShortcut{u"Accessories\\File Explorer.lnk", u"\\Windows\\fexplore.exe", u""},
    MenuShortcut{u"Tools\\Settings.lnk", u"\\Windows\\ctlpnl.exe", u""},
    MenuShortcut{u"Accessories\\Long List.lnk", u"\\Windows\\LongList.exe", u""},
    MenuShortcut{u"Accessories\\Folders.lnk", u"\\Windows\\Folders.exe", u""},
    MenuShortcut{u"Accessories\\Note.lnk", u"\\Windows\\InkNote.exe", u""},
    MenuShortcut{u"Accessories\\Web Page.lnk", u"\\Windows\\WebPage.exe", u""},
};

// The settings that the suite's own settings screens (outside the suite) write when it is installed:
// where the suite lives, so that the scheduler finds its programs.
constexpr const char16_t* kLumideskKey = u"Software\\Halvora\\Travona\\Lumidesk";
// Ends in a backslash, unlike kSuiteFolder, and is stored in the registry in exactly this form.
constexpr std::u16string_view kPathRes = u"\\Program Files\\Travona\\";

// Makes plain ASCII for messages and image names. Each UTF-16 unit from 0x80 up becomes an
// underscore, so the result cannot be turned back and two different names may come out equal.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '_';
    return out;
}

std::u16string Join(std::u16string_view folder, std::u16string_view file) {
    std::u16string path(folder);
    path += u'\\';
    path += file;
    return path;
}

// Marked noreturn so that a function such as InstallBytes can end in a refusal without returning a
// value.
[[noreturn]] void Refuse(const std::string& sentence) {
    throw std::runtime_error(sentence);
}

std::optional<std::string> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Nothing means that the file could not be opened; an empty file gives an empty string, so
    // callers can tell the two apart.
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes beside the target and renames over it, so a damaged file is replaced whole or not at all.
void WriteReplacing(const fs::path& target, std::string_view bytes) {
    // Appending to the full name keeps the temporary file in the target's folder, so the rename
    // does not have to cross file systems. "Default.inf" is first written as
    // "Default.inf.provision".
    fs::path temporary = target;
    temporary += ".provision";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Forces buffered bytes out before the test below; otherwise a full disk might show only
        // when the stream closes, after the check. The enclosing block then closes the file before
        // it is renamed.
        out.flush();
        if (!out)
            Refuse("Cannot write " + target.string() + ".");
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        // Takes the leftover away on a best-effort basis. This call overwrites ec, which is
        // harmless because the refusal does not use it.
        fs::remove(temporary, ec);
        Refuse("Cannot write " + target.string() + ".");
    }
}

// Installs `bytes` at a device path: always when missing, over an existing file only when `replace`.
void Install(const ce::FileSystem& files, std::u16string_view devicePath, std::string_view bytes,
             bool replace) {
    ce::DWORD error = ce::ERROR_SUCCESS;
    const auto host = files.Resolve(devicePath, ce::FileSystem::ResolveMode::MayCreate, &error);
    if (!host)
        Refuse("The device path " + Narrow(devicePath) + " cannot be written.");
    std::error_code ec;
    // Looks at the entry itself and does not follow a link, so a symbolic link at this place is
    // refused below even when it points to a regular file.
    const auto status = fs::symlink_status(*host, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status))
            Refuse("The device root holds something other than a file at " + Narrow(devicePath) + ".");
        // Without replace, an existing regular file stays whatever it holds, and its contents are
        // not even read.
        if (!replace)
            return;
        // A file that already holds the right bytes is not rewritten, so a forced run leaves
        // matching files untouched. One that cannot be read counts as different and is replaced.
        if (const auto old = ReadWhole(*host); old && *old == bytes)
            return;
    }
    WriteReplacing(*host, bytes);
}

void MakeFolders(const ce::FileSystem& files) {
    for (const auto folder : kStockFolders) {
        const ce::DWORD error = files.CreateDirectory(folder);
        // On a second run the folders are already there, which is accepted only after the
        // attributes confirm a directory. A plain file of the same name is refused.
        if (error == ce::ERROR_SUCCESS)
            continue;
        ce::DWORD attributes = 0;
        if (error != ce::ERROR_ALREADY_EXISTS || files.Attributes(folder, attributes) != ce::ERROR_SUCCESS ||
            !(attributes & ce::FILE_ATTRIBUTE_DIRECTORY))
            Refuse("The device folder " + Narrow(folder) + " cannot be made.");
    }
}

void InstallPrograms(const ce::FileSystem& files, bool force) {
    // The contents come from the file name alone, so these files need neither a data folder nor a
    // built-in copy.
    for (const auto& program : kStockPrograms)
        Install(files, Join(program.folder, program.file), ImageFileText(program.file), force);
}

// A file to install: from the folder the caller named, or else the copy built into the program.
std::string InstallBytes(const InstallFile& file, const ProvisionOptions& options) {
    const bool fromData = file.origin == InstallFile::Origin::Data;
    const fs::path& folder = fromData ? options.data_dir : options.generated_dir;
    // Once the caller names a folder, it has to hold the file; there is no falling back to the
    // built-in copy, so an incomplete folder shows up at once.
    if (!folder.empty()) {
        const auto bytes = ReadWhole(folder / file.source);
        if (!bytes)
            Refuse("The file " + (folder / file.source).string() + " to install is missing.");
        return *bytes;
    }
    // Must be spelled as FindBuiltInFile expects: the source "skin/Default.inf" from Data gives
    // "data/skin/Default.inf", and "Lock240x320.pak" from Generated gives
    // "generated/Lock240x320.pak".
    const std::string key = std::string(fromData ? "data/" : "generated/") + std::string(file.source);
    if (const auto builtIn = FindBuiltInFile(key))
        return std::string(*builtIn);
    Refuse("The program was built without its file " + key + " to install.");
}

void InstallDataFiles(const ce::FileSystem& files, const ProvisionOptions& options) {
    // The bytes are fetched before Install looks at the target, so a missing source is refused
    // even when the installed file would have been kept. User data is written only when absent,
    // and force does not change that, so the user's profiles and settings survive.
    for (const auto& file : kInstallFiles)
        Install(files, file.device_path, InstallBytes(file, options),
                file.kind == InstallFile::Kind::Stock && options.force);
}

void InstallShortcuts(const ce::FileSystem& files, bool force) {
    // StartUp entries bring their full path while menu entries are joined to the Programs folder.
    // With force, shortcuts changed on the phone go back to the stock targets and arguments.
    for (const auto& entry : kStartUpShortcuts)
        Install(files, entry.shortcut, ce::ShortcutText(std::u16string(entry.target), u""), force);
    for (const auto& entry : kStartMenuShortcuts)
        Install(files, Join(kProgramsMenu, entry.shortcut),
                ce::ShortcutText(std::u16string(entry.target), std::u16string(entry.arguments)), force);
}

// A fresh registry gets the values a phone has out of the box; an existing one is left alone.
void SeedRegistry(const fs::path& root) {
    // The presence of the file is the whole test. Values added to the seeding later do not reach a
    // root that already has a registry, not even with force.
    const fs::path file = root / ce::Registry::kFileName;
    if (fs::exists(file))
        return;
    // A local device on this root, used only to reach its registry service; no program is started
    // on it, and it ends with this function.
    ce::Device device(ce::Device::Options{root, ce::ClockMode::Real, std::nullopt});
    ce::Registry& registry = device.service<ce::Registry>();
    SeedPhoneRegistry(registry);
    SeedWeatherLine(registry);
    stock::SeedHardwareButtons(registry);
    ce::HKEY key;
    ce::DWORD disposition = 0;
    if (registry.CreateKey(ce::HKEY_CURRENT_USER, kLumideskKey, key, disposition) == ce::ERROR_SUCCESS) {
        ce::RegistryValue value;
        value.type = ce::REG_SZ;
        // Copied into a string because c_str() guarantees the closing null that the registry value
        // needs and a string_view does not.
        const std::u16string text(kPathRes);
        const auto* bytes = reinterpret_cast<const ce::BYTE*>(text.c_str());
        // The length counts that null: 23 characters and the terminator make 24 units of two
        // bytes, so 48 bytes are stored.
        value.data.assign(bytes, bytes + (text.size() + 1) * sizeof(char16_t));
        registry.SetValue(key, u"PathRes", value);
        registry.CloseKey(key);
    }
}

void WriteSettings(const fs::path& root, const ProvisionOptions& options) {
    auto file = ce::DeviceSettingsFile::InRoot(root);
    const bool present = file.Load();
    // Existing settings are rewritten only when a screen size was asked for. A root without
    // settings gets a file in either case.
    if (present && !options.screen)
        return;
    ce::DeviceSettings settings = file.settings();
    // Only the two sides are replaced, so the other settings loaded from the file carry over.
    if (options.screen) {
        settings.screen_width = options.screen->first;
        settings.screen_height = options.screen->second;
    }
    file.set_settings(settings);
    if (!file.Save())
        Refuse("Cannot write the device settings in " + root.string() + ".");
}

} // namespace

// This span and the two below view constant tables that last as long as the program, so a caller
// may keep them.
std::span<const std::u16string_view> StockFolders() {
    return kStockFolders;
}
std::span<const StockProgram> StockPrograms() {
    return kStockPrograms;
}
std::span<const InstallFile> InstallFiles() {
    return kInstallFiles;
}

std::string ImageFileText(std::u16string_view file) {
    // "Taskflip.EXE" loses everything from its last dot and has its case folded before it follows
    // the magic. A name without a dot is used whole, because rfind then gives npos and substr
    // takes that as the rest of the text.
    return std::string(kImageMagic) + ce::FoldedCopy(Narrow(file.substr(0, file.rfind(u'.')))) + "\r\n";
}

void Provision(const fs::path& root, const ProvisionOptions& options) {
    // Checked before anything touches the disk, so an impossible size leaves the root as it was.
    // Each side must lie between 1 and MAX_SCREEN_SIDE, both included.
    if (options.screen) {
        const auto [width, height] = *options.screen;
        if (width < 1 || height < 1 || width > ce::DeviceSettingsFile::MAX_SCREEN_SIDE ||
            height > ce::DeviceSettingsFile::MAX_SCREEN_SIDE)
            Refuse("The screen size " + std::to_string(width) + "x" + std::to_string(height) +
                 " is not possible.");
    }
    std::error_code ec;
    // Makes the root too when it is missing, and is content when the folders exist already.
    fs::create_directories(root / kFilesFolder, ec);
    if (ec || !fs::is_directory(root / kFilesFolder))
        Refuse("Cannot make the device root " + root.string() + ".");
    // Device paths are resolved inside the "fs" folder, so "\Windows" in the tables is not a
    // folder of the host.
    const ce::FileSystem files(root / kFilesFolder);
    // Has to run before the installs, which write their temporary files straight into these
    // folders.
    MakeFolders(files);
    InstallPrograms(files, options.force);
    InstallShortcuts(files, options.force);
    InstallDataFiles(files, options);
    // This and the settings take the root itself instead of the device's file tree, because their
    // files lie outside that tree.
    SeedRegistry(root);
    WriteSettings(root, options);
}

} // namespace travona
