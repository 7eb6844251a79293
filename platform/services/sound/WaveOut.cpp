#include "platform/services/sound/WaveOut.h"

#include "platform/services/sound/WaveOutService.h"

namespace ce {

// Only the default device is there; a program that opened none passes the null handle for it.
MMRESULT waveOutGetVolume(HWAVEOUT waveOut, DWORD* volume) {
    if (waveOut)
        return MMSYSERR_INVALHANDLE;
    if (!volume)
        return MMSYSERR_INVALPARAM;
    *volume = CurrentDevice().service<WaveOutService>().volume();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutSetVolume(HWAVEOUT waveOut, DWORD volume) {
    if (waveOut)
        return MMSYSERR_INVALHANDLE;
    CurrentDevice().service<WaveOutService>().set_volume(volume);
    return MMSYSERR_NOERROR;
}

} // namespace ce
