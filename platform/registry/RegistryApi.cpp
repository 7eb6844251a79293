/*
 * Implements the registry calls as a thin layer over the current device's Registry service. A call
 * checks its output pointers where it has any, turns null strings into empty views, forwards to
 * the service and passes the service's status back unchanged. Enumerations and value reads first
 * fetch into local strings and a RegistryValue, and only then copy to the caller's buffers through
 * CopyName and CopyData, which hold the size rules. No state is kept here; what lasts between
 * calls lives in the service behind the HKEY.
 */
#include "platform/registry/RegistryApi.h"

#include "platform/kernel/Device.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <string_view>

namespace ce {

namespace {

// Looked up afresh on each call instead of cached, because the result depends on which device is
// current for the caller.
Registry& DeviceRegistry() {
    return CurrentDevice().service<Registry>();
}

// A u16string_view must not be built from a null pointer, so null becomes the empty view. Null and
// "" therefore mean the same to the service: the key itself for a path, the default value for a
// value name.
std::u16string_view Text(LPCWSTR text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Hands a value to a caller's buffer with the phone's size rules.
LONG CopyData(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* dataSize) {
    // The type goes out before the size check, so a caller that gets ERROR_MORE_DATA still learns
    // it.
    if (type)
        *type = value.type;
    const auto needed = static_cast<DWORD>(value.data.size());
    // Callers must already have refused data without dataSize, since dataSize is dereferenced here
    // unchecked. With a 4-byte value and *dataSize of 2, the buffer stays untouched, *dataSize
    // becomes 4 and the result is ERROR_MORE_DATA. With null data the size alone is reported and
    // the call succeeds.
    if (data) {
        if (*dataSize < needed) {
            *dataSize = needed;
            return ERROR_MORE_DATA;
        }
        std::copy(value.data.begin(), value.data.end(), data);
    }
    if (dataSize)
        *dataSize = needed;
    return ERROR_SUCCESS;
}

// Names go out with their terminator; `size` is the buffer's size in characters on entry and the
// name's length without the terminator on return.
LONG CopyName(const std::u16string& name, LPWSTR buffer, DWORD* size) {
    // The terminator counts against the buffer: "Main" needs *size of at least 5 and returns 4.
    // With 4 the call fails, leaving both the buffer and *size as they were.
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Keys have no class and no recorded write time here.
void NoClass(LPWSTR keyClass, DWORD* classSize, FILETIME* lastWriteTime) {
    if (keyClass && classSize && *classSize > 0)
        keyClass[0] = u'\0';
    if (classSize)
        *classSize = 0;
    if (lastWriteTime)
        *lastWriteTime = FILETIME{};
}

} // namespace

LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, REGSAM, HKEY* result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return DeviceRegistry().OpenKey(key, Text(subKey), *result);
}

LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, void*, HKEY* result,
                    DWORD* disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    DWORD how = 0;
    // The service needs somewhere to put the disposition even when the caller passes null, hence
    // the local. The caller's variable is written on success alone.
    const LONG status = DeviceRegistry().CreateKey(key, Text(subKey), *result, how);
    if (status == ERROR_SUCCESS && disposition)
        *disposition = how;
    return status;
}

LONG RegCloseKey(HKEY key) {
    return DeviceRegistry().CloseKey(key);
}

LONG RegFlushKey(HKEY key) {
    // Asking for the key's info serves only to check the handle, so a bad or deleted key still
    // gives an error.
    RegistryKeyInfo ignored;
    return DeviceRegistry().QueryInfo(key, ignored);
}

LONG RegQueryValueEx(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    // Both may be null: the call then tells whether the value exists and, if asked, its type.
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    RegistryValue value;
    if (const LONG status = DeviceRegistry().QueryValue(key, Text(valueName), value); status != ERROR_SUCCESS)
        return status;
    return CopyData(value, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    // Null data with size 0 is accepted and stores an empty value.
    if (!data && dataSize > 0)
        return ERROR_INVALID_PARAMETER;
    // A DWORD of another size could not be read back as one; refuse it rather than store it.
    if (type == REG_DWORD && dataSize != sizeof(DWORD))
        return ERROR_INVALID_PARAMETER;
    RegistryValue value{type, data ? std::vector<BYTE>(data, data + dataSize) : std::vector<BYTE>()};
    return DeviceRegistry().SetValue(key, Text(valueName), value);
}

LONG RegDeleteValue(HKEY key, LPCWSTR valueName) {
    return DeviceRegistry().DeleteValue(key, Text(valueName));
}

LONG RegDeleteKey(HKEY key, LPCWSTR subKey) {
    return DeviceRegistry().DeleteKey(key, Text(subKey));
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPWSTR name, DWORD* nameSize, DWORD*, LPWSTR keyClass,
                  DWORD* classSize, FILETIME* lastWriteTime) {
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    std::u16string found;
    if (const LONG status = DeviceRegistry().EnumKey(key, index, found); status != ERROR_SUCCESS)
        return status;
    if (const LONG status = CopyName(found, name, nameSize); status != ERROR_SUCCESS)
        return status;
    NoClass(keyClass, classSize, lastWriteTime);
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY key, DWORD index, LPWSTR valueName, DWORD* valueNameSize, DWORD*, DWORD* type,
                  BYTE* data, DWORD* dataSize) {
    if (!valueName || !valueNameSize || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    std::u16string name;
    RegistryValue value;
    if (const LONG status = DeviceRegistry().EnumValue(key, index, name, value); status != ERROR_SUCCESS)
        return status;
    // The name is copied before the data. If the data then fails with ERROR_MORE_DATA,
    // *valueNameSize already holds the name's length, so a caller must set it back to the buffer's
    // size before trying again.
    if (const LONG status = CopyName(name, valueName, valueNameSize); status != ERROR_SUCCESS)
        return status;
    return CopyData(value, type, data, dataSize);
}

LONG RegQueryInfoKey(HKEY key, LPWSTR keyClass, DWORD* classSize, DWORD*, DWORD* subKeys,
                     DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength,
                     DWORD* maxValueLength, DWORD* securityDescriptorSize, FILETIME* lastWriteTime) {
    RegistryKeyInfo info;
    if (const LONG status = DeviceRegistry().QueryInfo(key, info); status != ERROR_SUCCESS)
        return status;
    // Each output is optional, so null pointers are skipped.
    const auto put = [](DWORD* out, DWORD number) {
        if (out)
            *out = number;
    };
    NoClass(keyClass, classSize, lastWriteTime);
    put(subKeys, info.subkeys);
    put(maxSubKeyLength, info.max_subkey_length);
    put(maxClassLength, 0);
    put(values, info.values);
    put(maxValueNameLength, info.max_value_name_length);
    put(maxValueLength, info.max_value_length);
    put(securityDescriptorSize, 0);
    return ERROR_SUCCESS;
}

} // namespace ce
