/*
 * Keeps one registry record per program, which a start updates by overwriting the last command
 * line and raising a counter read back from the same key.
 */
#include "device/stock/StartRecord.h"

#include "platform/registry/RegistryApi.h"

namespace travona::stock {

std::u16string StartRecordKey(const std::u16string& program) { return kEmulatorRecordRoot + program; }

void RecordStart(const std::u16string& program, const std::u16string& commandLine) {
    ce::HKEY key;
    const std::u16string path = StartRecordKey(program);
    if (ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, path.c_str(), 0, nullptr, ce::REG_OPTION_NON_VOLATILE,
                           ce::KEY_WRITE, nullptr, &key, nullptr) != ce::ERROR_SUCCESS)
        return;
    ce::DWORD starts = 0;
    ce::DWORD size = sizeof starts;
    ce::DWORD type = 0;
    // A failed read or a value of another type counts as no earlier starts, so the increment below
    // then stores 1.
    if (ce::RegQueryValueEx(key, kRecordStartsValue, nullptr, &type, reinterpret_cast<ce::BYTE*>(&starts), &size) !=
            ce::ERROR_SUCCESS ||
        type != ce::REG_DWORD)
        starts = 0;
    ++starts;
    // The size is in bytes and takes in the terminator: a line of 3 characters is stored as (3 +
    // 1) * 2 = 8 bytes.
    ce::RegSetValueEx(key, kRecordCommandLineValue, 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(commandLine.c_str()),
                      static_cast<ce::DWORD>((commandLine.size() + 1) * sizeof(char16_t)));
    ce::RegSetValueEx(key, kRecordStartsValue, 0, ce::REG_DWORD, reinterpret_cast<const ce::BYTE*>(&starts),
                      sizeof starts);
    ce::RegCloseKey(key);
}

} // namespace travona::stock
