#pragma once
// The wave output volume of the phone's sound device. Programs here only read and set the volume of
// the default device, which the null handle names.

#include "platform/kernel/Types.h"

namespace ce {

struct WaveOutTag;
using HWAVEOUT = Handle<WaveOutTag>;
using MMRESULT = UINT;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

// The volume is one 16-bit level per channel: left in the low word, right in the high word.
MMRESULT waveOutGetVolume(HWAVEOUT waveOut, DWORD* volume);
MMRESULT waveOutSetVolume(HWAVEOUT waveOut, DWORD volume);

} // namespace ce
