#pragma once
// Playing a sound: a wave file ("RIFF" ... "WAVE") by its device path, at once (SND_ASYNC) or while
// the caller waits for it to end (SND_SYNC). The phone has no speaker here; the sound service records
// what played and when, and the sound lasts as long as its wave data says on the device clock.

#include "platform/kernel/Types.h"

namespace ce {

inline constexpr DWORD SND_SYNC = 0x00000000;
inline constexpr DWORD SND_ASYNC = 0x00000001;
inline constexpr DWORD SND_NODEFAULT = 0x00000002;
inline constexpr DWORD SND_MEMORY = 0x00000004;
inline constexpr DWORD SND_LOOP = 0x00000008;
inline constexpr DWORD SND_NOSTOP = 0x00000010;
inline constexpr DWORD SND_PURGE = 0x00000040;
inline constexpr DWORD SND_NOWAIT = 0x00002000;
inline constexpr DWORD SND_ALIAS = 0x00010000;
inline constexpr DWORD SND_FILENAME = 0x00020000;
inline constexpr DWORD SND_RESOURCE = 0x00040004;

// A null name, or SND_PURGE, stops what is playing. A name that is no wave file that opens plays
// nothing and answers FALSE; without SND_NODEFAULT the phone's default beep sounds instead.
// SND_NOSTOP answers FALSE while another sound plays, and leaves it playing.
BOOL PlaySound(LPCWSTR name, HMODULE module, DWORD flags);
// The older call: a file name and the SND_ASYNC, SND_NODEFAULT, SND_NOSTOP and SND_LOOP flags.
BOOL sndPlaySound(LPCWSTR name, UINT flags);

} // namespace ce
