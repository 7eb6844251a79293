/*
 * Counts component system initialisations per thread id, in a map that belongs to the device and
 * is guarded by one mutex. The free functions look up the current device and thread and work on
 * that count.
 */
#include "platform/services/com/ComApartments.h"

#include "platform/services/com/Com.h"

namespace ce {

int ComApartments::Enter(DWORD threadId) {
    std::lock_guard guard(m_lock);
    // A thread seen for the first time starts at 0, so its first call returns 1.
    return ++m_counts[threadId];
}

int ComApartments::Leave(DWORD threadId) {
    std::lock_guard guard(m_lock);
    auto it = m_counts.find(threadId);
    // An unpaired leave is ignored, so a count never goes below zero.
    if (it == m_counts.end())
        return 0;
    int left = --it->second;
    // Entries at zero are erased, which lets IsEntered test for presence alone.
    if (left == 0)
        m_counts.erase(it);
    return left;
}

bool ComApartments::IsEntered(DWORD threadId) const {
    std::lock_guard guard(m_lock);
    return m_counts.contains(threadId);
}

HRESULT CoInitializeEx(void*, DWORD coInit) {
    if (coInit != COINIT_MULTITHREADED)
        return E_INVALIDARG; // the phone knows the multithreaded model only
    int count = CurrentDevice().service<ComApartments>().Enter(CurrentThread().id());
    return count == 1 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    CurrentDevice().service<ComApartments>().Leave(CurrentThread().id());
}

bool CoIsInitialized() {
    return CurrentDevice().service<ComApartments>().IsEntered(CurrentThread().id());
}

HRESULT CoCheckCreation(const IUnknown* outer, DWORD context) {
    if (!CoIsInitialized())
        return CO_E_NOTINITIALIZED;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // Only this bit is tested; other context bits may be set beside it.
    if ((context & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    return S_OK;
}

} // namespace ce
