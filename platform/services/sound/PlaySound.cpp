#include "platform/services/sound/PlaySound.h"

namespace ce {

BOOL PlaySound(LPCWSTR, HMODULE, DWORD) { return FALSE; }

BOOL sndPlaySound(LPCWSTR name, UINT flags) { return PlaySound(name, HMODULE{}, flags); }

} // namespace ce
