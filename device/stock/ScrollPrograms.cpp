/*
 * Supplies the content of the scrollable programs and registers their entry points with the
 * device. Each of the four scrolling entries hands ScrollProgram::Main a class, a title, a log
 * name, a control class with its style and a fill function, which the frame calls once the control
 * exists. The fill functions produce far more than a phone screen holds, from fixed text or, for
 * the folders, from the device's own files. The task switcher is the exception: it uses
 * SmallProgram, needs no menu resource, and records its command line.
 */
#include "device/stock/ScrollPrograms.h"

#include "device/stock/ScrollProgram.h"
#include "device/stock/SmallProgram.h"
#include "device/stock/StartRecord.h"
#include "platform/kernel/FileApi.h"
#include "platform/user/CommonControls.h"
#include "platform/user/DocumentControls.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"

#include <array>
#include <string>

namespace travona::stock {

namespace {

// These ids come back as WM_COMMAND in ScrollProgram's window procedure, which closes on one and
// scrolls to the start on the other.
constexpr std::array kSoftKeys = {
    ce::MenuItemTemplate{kScrollProgramDone, u"Done"},
    ce::MenuItemTemplate{kScrollProgramTop, u"Top"},
};
// Menu id 1 is the one ScrollProgram asks for when it makes its menu bar, so the two numbers have
// to stay the same.
constexpr std::array kMenus = {ce::MenuTemplate{1, kSoftKeys}};
constexpr ce::ResourceTable kResources{{}, kMenus, {}};

// Pads with zeros on the left: Number(7, 3) gives "007". A number already wider than that is kept
// whole, so Number(1234, 3) gives "1234".
std::u16string Number(int n, int width) {
    std::string digits = std::to_string(n);
    while (static_cast<int>(digits.size()) < width)
        digits.insert(digits.begin(), '0');
    return std::u16string(digits.begin(), digits.end());
}

void FillLongList(ce::HWND list) {
    // A mask of 0 in wParam means that all the extended styles are set from lParam, not just
    // selected ones.
    ce::SendMessage(list, ce::LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ce::LVS_EX_CHECKBOXES | ce::LVS_EX_FULLROWSELECT);
    ce::RECT client;
    ce::GetClientRect(list, &client);
    ce::LVCOLUMN column;
    column.mask = ce::LVCF_WIDTH | ce::LVCF_TEXT;
    // The one column takes the full client width. Its heading is not seen, as LongListMain asks
    // for a list without column headers, but a report list needs a column before its rows can
    // show.
    column.cx = client.right;
    std::u16string heading = u"Row";
    column.pszText = heading.data();
    ce::SendMessage(list, ce::LVM_INSERTCOLUMN, 0, reinterpret_cast<ce::LPARAM>(&column));
    for (int i = 0; i < kLongListRows; ++i) {
        // The text counts from 1 and the index from 0, so a tap on "Row 001" is logged as item 0.
        // The text is a local, writable string because pszText is not const, and it has to live
        // until the insert returns.
        std::u16string text = u"Row " + Number(i + 1, 3);
        ce::LVITEM item;
        item.mask = ce::LVIF_TEXT | ce::LVIF_PARAM;
        item.iItem = i;
        item.pszText = text.data();
        item.lParam = i;
        ce::SendMessage(list, ce::LVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&item));
    }
}

ce::HTREEITEM AddTreeItem(ce::HWND tree, ce::HTREEITEM parent, const std::u16string& name, bool folder) {
    // Copied because pszText needs writable characters and name is const.
    std::u16string text = name;
    ce::TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = ce::TVI_SORT;
    insert.item.mask = ce::TVIF_TEXT | ce::TVIF_CHILDREN;
    insert.item.pszText = text.data();
    // Each folder gets an expand button from this count, even one that turns out to be empty,
    // since it is set before the folder's content is read.
    insert.item.cChildren = folder ? 1 : 0;
    return ce::HTREEITEM{static_cast<std::uint32_t>(
        ce::SendMessage(tree, ce::TVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&insert)))};
}

// The device's folders and files under `folder`, folders opened as deep as `open` levels.
void AddFolder(ce::HWND tree, ce::HTREEITEM parent, const std::u16string& folder, int open) {
    ce::WIN32_FIND_DATA data;
    // An empty folder name stands for the root and gives "\*"; "\Windows" gives "\Windows\*". If
    // the search finds nothing or fails, the item stays without children and is not expanded.
    const ce::HANDLE find = ce::FindFirstFile((folder + u"\\*").c_str(), &data);
    if (find == ce::INVALID_HANDLE_VALUE)
        return;
    do {
        const std::u16string name = data.cFileName;
        const bool isFolder = (data.dwFileAttributes & ce::FILE_ATTRIBUTE_DIRECTORY) != 0;
        const ce::HTREEITEM item = AddTreeItem(tree, parent, name, isFolder);
        // open does not limit how deep the search goes: the whole tree is read, and below the
        // opened levels the count simply falls to zero and under. Each level keeps its search
        // handle open until its subfolders are done.
        if (isFolder)
            AddFolder(tree, item, folder + u"\\" + name, open - 1);
    } while (ce::FindNextFile(find, &data));
    ce::FindClose(find);
    // Expanding comes after the children are in, because an item without children has nothing to
    // open.
    if (open > 0)
        ce::SendMessage(tree, ce::TVM_EXPAND, ce::TVE_EXPAND, static_cast<ce::LPARAM>(parent.value));
}

void FillFolders(ce::HWND tree) {
    const ce::HTREEITEM root = AddTreeItem(tree, ce::TVI_ROOT, u"My Device", true);
    // With 2, the root is expanded at 2 and its folders at 1; the folders inside those arrive with
    // 0 and stay closed, though they are filled.
    AddFolder(tree, root, u"", 2);
}

std::u16string NoteText() {
    std::u16string text = u"Shopping and errands, written on the bus\r\n\r\n";
    constexpr std::array<std::u16string_view, 6> kThings = {
        u"bread, the dark one from the corner bakery, and two rolls for the morning",
        u"call the garage about the winter tyres before the first frost comes",
        u"stamps for the letters to the council about the parking on Elm Street",
        u"batteries for the kitchen clock and the smoke alarm in the hall",
        u"return the library books: three novels and the atlas, due on Friday",
        u"ask about the concert tickets for the twentieth, two seats near the front",
    };
    // The six entries repeat ten times over the 60 lines, and the numbers run on: i = 6 gives "07.
    // " followed by the first entry again.
    for (int i = 0; i < 60; ++i)
        text += Number(i + 1, 2) + u". " + std::u16string(kThings[static_cast<std::size_t>(i) % kThings.size()]) + u"\r\n";
    return text;
}

void FillNote(ce::HWND note) {
    const std::u16string text = NoteText();
    ce::SetWindowText(note, text.c_str());
}

std::u16string WebPageSource() {
    std::u16string page = u"<html><head><title>Harbour Days</title></head><body>"
                          u"<h1>Harbour Days 2009</h1>"
                          u"<p>Three days of boats, music and food along the old harbour wall. Every stall, stage "
                          u"and mooring is listed below, with the times of the ferries that bring you there and take "
                          u"you home again after the fireworks.</p>"
                          u"<h2>Timetable</h2><pre>";
    // One line for each hour from 08 to 23, sixteen in all. The text is inside a pre element, so
    // its spaces and line ends are kept and the two-digit hours hold the columns in line.
    for (int hour = 8; hour < 24; ++hour)
        page += Number(hour, 2) + u":00  ferry from North Pier    " + Number(hour, 2) +
                u":20  ferry from the Lighthouse    " + Number(hour, 2) + u":40  shuttle bus from the station\n";
    page += u"</pre><h2>Stalls</h2><ul>";
    // Forty list items make the page long in the vertical direction, as the wide timetable lines
    // do across. The ampersand is written as an entity because this is HTML source.
    for (int stall = 1; stall <= 40; ++stall)
        page += u"<li>Stall " + Number(stall, 2) + u": smoked fish, fresh bread, lemonade &amp; local honey</li>";
    page += u"</ul><p>Updated 7 March 2009.</p></body></html>";
    return page;
}

void FillWebPage(ce::HWND view) {
    const std::u16string page = WebPageSource();
    // FALSE marks the text as HTML, not plain text. The end-of-source message has to come after
    // the last piece of text, as it tells the control that the page is complete.
    ce::SendMessage(view, ce::DTM_ADDTEXTW, ce::FALSE, reinterpret_cast<ce::LPARAM>(page.c_str()));
    ce::SendMessage(view, ce::DTM_ENDOFSOURCE, 0, 0);
}

int LongListMain(ce::HINSTANCE instance, const std::u16string&, int) {
    // The values follow the order of Look's fields, so a field added in the middle there would
    // shift them here.
    return ScrollProgram::Main(instance, {kLongListClass, kLongListTitle, u"longlist", ce::WC_LISTVIEW,
                                          ce::LVS_REPORT | ce::LVS_SINGLESEL | ce::LVS_SHOWSELALWAYS | ce::LVS_NOCOLUMNHEADER,
                                          FillLongList});
}

int FoldersMain(ce::HINSTANCE instance, const std::u16string&, int) {
    return ScrollProgram::Main(instance, {kFoldersClass, kFoldersTitle, u"folders", ce::WC_TREEVIEW,
                                          ce::TVS_HASBUTTONS | ce::TVS_HASLINES | ce::TVS_LINESATROOT |
                                              ce::TVS_SHOWSELALWAYS,
                                          FillFolders});
}

int InkNoteMain(ce::HINSTANCE instance, const std::u16string&, int) {
    // The ink control's class has to be registered before ScrollProgram creates a control of it;
    // the frame itself sets up just the common controls.
    ce::InitInkX();
    return ScrollProgram::Main(instance, {kInkNoteClass, kInkNoteTitle, u"inknote", ce::WC_INKX, 0, FillNote});
}

int WebPageMain(ce::HINSTANCE instance, const std::u16string&, int) {
    // As with the ink control, the HTML control's class must exist before the frame creates it.
    ce::InitHTMLControl(instance);
    return ScrollProgram::Main(instance, {kWebPageClass, kWebPageTitle, u"webpage", ce::WC_HTML, 0, FillWebPage});
}

// The sibling task switcher shows itself and what it was started with.
int TaskflipMain(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    // Recorded before the check for a running copy, so a second start leaves its command line in
    // the record too, although it ends straight away.
    RecordStart(u"taskflip", commandLine);
    if (SmallProgram::BringForward(kTaskflipClass))
        return 0;
    SmallProgram program(instance, SmallProgram::Look{kTaskflipClass, kTaskflipTitle, kTaskflipTitle,
                                                      {u"Opened with: " + commandLine}});
    if (!program.Create())
        return 1;
    return program.Run();
}

} // namespace

void RegisterScrollPrograms(ce::Device& device) {
    // The image names here must match those registered below, since the menu is looked up through
    // the image that asks for it. taskflip is left out because it does not use ScrollProgram's
    // frame.
    for (const char16_t* image : {u"longlist", u"folders", u"inknote", u"webpage"})
        ce::RegisterImageResources(device, image, kResources);
    device.RegisterImage(u"longlist", LongListMain);
    device.RegisterImage(u"folders", FoldersMain);
    device.RegisterImage(u"inknote", InkNoteMain);
    device.RegisterImage(u"webpage", WebPageMain);
    device.RegisterImage(u"taskflip", TaskflipMain);
}

} // namespace travona::stock
