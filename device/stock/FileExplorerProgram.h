#pragma once
// The phone's File Explorer, "\Windows\fexplore.exe": its command line is the folder to show ("\My
// Documents" when empty); it lists the folder's entries. One copy runs: a second start records its
// folder and tells the running one, which shows that folder instead.

#include "device/stock/SmallProgram.h"

namespace travona::stock {

class FileExplorerProgram final : public SmallProgram {
public:
    FileExplorerProgram(ce::HINSTANCE instance, const std::u16string& commandLine);

    static int Main(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);
    // The folder a command line names, and the look of the window showing it.
    static std::u16string FolderOf(const std::u16string& commandLine);
    static Look LookOf(const std::u16string& folder);

protected:
    bool OnMessage(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
};

} // namespace travona::stock
