#pragma once
// A temporary folder for a registry file or a device root, and a device on it that the test's own
// thread calls into, as a program's thread would.

#include "platform/kernel/Device.h"
#include "platform/registry/RegistryApi.h"
#include "tests/common/TempRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

namespace registry_test {

using TempFolder = travona::testing::TempRoot;

inline std::vector<ce::BYTE> Bytes(std::initializer_list<int> values) {
    std::vector<ce::BYTE> bytes;
    for (const int v : values)
        bytes.push_back(static_cast<ce::BYTE>(v));
    return bytes;
}

// The bytes of a REG_SZ as a program passes them: UTF-16 with its terminator.
inline std::vector<ce::BYTE> SzBytes(std::u16string_view text) {
    std::vector<ce::BYTE> bytes((text.size() + 1) * sizeof(char16_t));
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    return bytes;
}

inline std::vector<ce::BYTE> DwordBytes(ce::DWORD value) {
    std::vector<ce::BYTE> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

class DeviceTest : public ::testing::Test {
  protected:
    DeviceTest() { Boot(); }

    // A fresh device on the same root, as after a restart of the phone.
    void Boot() {
        m_scope.reset();
        m_device.reset();
        m_device =
            std::make_unique<ce::Device>(ce::Device::Options{m_root.path(), ce::ClockMode::Manual, {}});
        m_scope = std::make_unique<ce::Device::HostScope>(*m_device);
    }

    ce::Device& device() { return *m_device; }

    // Creates the key and sets one value; fails the test when either call fails.
    void Put(ce::HKEY root, const char16_t* key, const char16_t* name, ce::DWORD type,
             const std::vector<ce::BYTE>& data) {
        ce::HKEY opened;
        ASSERT_EQ(ce::RegCreateKeyEx(root, key, 0, nullptr, 0, 0, nullptr, &opened, nullptr),
                  ce::ERROR_SUCCESS);
        EXPECT_EQ(ce::RegSetValueEx(opened, name, 0, type, data.data(), static_cast<ce::DWORD>(data.size())),
                  ce::ERROR_SUCCESS);
        ce::RegCloseKey(opened);
    }

    // The value's type and bytes, or nothing when the key or value cannot be read.
    std::optional<std::pair<ce::DWORD, std::vector<ce::BYTE>>> Read(ce::HKEY root, const char16_t* key,
                                                                    const char16_t* name) {
        ce::HKEY opened;
        if (ce::RegOpenKeyEx(root, key, 0, ce::KEY_READ, &opened) != ce::ERROR_SUCCESS)
            return std::nullopt;
        ce::DWORD type = 0;
        ce::DWORD size = 0;
        std::optional<std::pair<ce::DWORD, std::vector<ce::BYTE>>> result;
        if (ce::RegQueryValueEx(opened, name, nullptr, &type, nullptr, &size) == ce::ERROR_SUCCESS) {
            std::vector<ce::BYTE> data(size);
            if (ce::RegQueryValueEx(opened, name, nullptr, &type, data.data(), &size) == ce::ERROR_SUCCESS)
                result.emplace(type, std::move(data));
        }
        ce::RegCloseKey(opened);
        return result;
    }

    bool KeyExists(ce::HKEY root, const char16_t* key) {
        ce::HKEY opened;
        if (ce::RegOpenKeyEx(root, key, 0, ce::KEY_READ, &opened) != ce::ERROR_SUCCESS)
            return false;
        ce::RegCloseKey(opened);
        return true;
    }

  private:
    TempFolder m_root;
    std::unique_ptr<ce::Device> m_device;
    std::unique_ptr<ce::Device::HostScope> m_scope;
};

} // namespace registry_test
