// The placement in the current user's registry, where the system's own window placement lives
// between runs. Built only for Windows.

#include "core/main_window/window_placement_store.h"
#include "core/main_window/window_placement_record.h"

#include <windows.h>

namespace sq {

namespace {
constexpr wchar_t kKey[] = L"Software\\Zaytunhaus\\Sadafiyyah Quran";
constexpr wchar_t kValue[] = L"WindowPlacement";
} // namespace

std::optional<QByteArray> RegistryPlacementStore::read()
{
    QByteArray bytes(WindowPlacementRecord::kSize, '\0');
    DWORD size = DWORD(bytes.size());
    // A longer value fails the read (ERROR_MORE_DATA), so only 44 bytes or fewer come back.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_BINARY, nullptr,
                                        bytes.data(), &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    bytes.truncate(int(size));
    return bytes;
}

void RegistryPlacementStore::write(const QByteArray& bytes)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_BINARY, bytes.constData(), DWORD(bytes.size()));
}

} // namespace sq
