// The General page's editing rules without its windows: where the selection goes and which buttons
// can be pressed after each step.

#include "tasks/HomeListEditor.h"

#include <gtest/gtest.h>

#include <string>

namespace taskwarden {
namespace {

// Runs HomeListEditor through short step strings and compares the rows, the selection and the
// three button states at the end. Entries differ in name alone, one letter each, so a whole list
// can be written as a string such as ABC and read back the same way with Names. RunSteps turns
// each character of a step string into one editor call, in order.
HomeEntry Entry(char16_t name) { return {std::u16string(1, name), u"\\Windows\\x.exe", 0}; }

HomeList Entries(const std::u16string& names) {
    HomeList list;
    for (char16_t c : names)
        list.push_back(Entry(c));
    return list;
}

std::u16string Names(const HomeListEditor& editor) {
    std::u16string names;
    for (const HomeEntry& entry : editor.entries())
        names += entry.name;
    return names;
}

// One step per letter: a append an entry, d delete, u move up, n move down, 0-9 the user picks a
// row, - the user picks none.
void RunSteps(HomeListEditor& editor, const std::string& steps) {
    // Added entries are named x, y and so on, which keeps them apart from the capitals the lists
    // start with.
    char16_t next = u'x';
    for (char step : steps) {
        switch (step) {
        case 'a': editor.Append(Entry(next++)); break;
        case 'd': editor.RemoveSelected(); break;
        case 'u': editor.MoveUp(); break;
        case 'n': editor.MoveDown(); break;
        case '-': editor.Select(std::nullopt); break;
        // Every character without a case of its own is taken as a row number, so steps must hold
        // no others than digits here. 9 becomes index 9, which on a two-row list is past the end.
        default: editor.Select(static_cast<std::size_t>(step - '0')); break;
        }
    }
}

TEST(HomeListEditorTest, SelectionAndButtonsAfterEachStep) {
    struct Case {
        const char* what;
        std::u16string start;
        std::string steps;
        std::u16string names;
        int selected; // -1 none
        // The buttons do not simply follow the selection: after 1- on ABC none is picked, yet all
        // three stay as they were for row 1. After 9 on AB they stay as for row 0.
        bool canDelete, canUp, canDown;
    } cases[] = {
        {"no entries", u"", "", u"", -1, false, false, false},
        {"one entry", u"A", "", u"A", 0, true, false, false},
        {"several: the first selected", u"ABC", "", u"ABC", 0, true, false, true},
        {"add to none: one row", u"", "a", u"x", 0, true, false, false},
        {"add selects the first row, not the new one", u"AB", "1a", u"ABx", 0, true, false, true},
        {"move down on the last changes nothing", u"ABC", "2n", u"ABC", 2, true, true, false},
        {"move up on the first changes nothing", u"ABC", "u", u"ABC", 0, true, false, true},
        {"move down follows the row", u"ABC", "n", u"BAC", 1, true, true, true},
        {"move down to the last", u"ABC", "1n", u"ACB", 2, true, true, false},
        {"move up to the first", u"ABC", "1u", u"BAC", 0, true, false, true},
        {"a picked row enables move up", u"ABC", "2", u"ABC", 2, true, true, false},
        {"delete selects the first", u"ABC", "2d", u"AB", 0, true, false, true},
        {"delete down to one row", u"AB", "d", u"B", 0, true, false, false},
        {"delete all", u"AB", "dd", u"", -1, false, false, false},
        {"with none picked, nothing moves or goes", u"ABC", "1-dun", u"ABC", -1, true, true, true},
        {"a row past the end picks none", u"AB", "9d", u"AB", -1, true, false, true},
    };
    for (const Case& c : cases) {
        HomeListEditor editor(Entries(c.start));
        RunSteps(editor, c.steps);
        EXPECT_EQ(Names(editor), c.names) << c.what;
        // Maps no selection to -1, which no row index can equal.
        EXPECT_EQ(editor.selected() ? static_cast<int>(*editor.selected()) : -1, c.selected) << c.what;
        EXPECT_EQ(editor.can_delete(), c.canDelete) << c.what;
        EXPECT_EQ(editor.can_move_up(), c.canUp) << c.what;
        EXPECT_EQ(editor.can_move_down(), c.canDown) << c.what;
    }
}

TEST(HomeListEditorTest, TakingTheEntriesEmptiesTheEditor) {
    HomeListEditor editor(Entries(u"AB"));
    // Must come before the two checks below: this call is what empties the editor.
    EXPECT_EQ(editor.TakeEntries(), Entries(u"AB"));
    EXPECT_EQ(editor.size(), 0u);
    EXPECT_FALSE(editor.can_delete());
}

} // namespace
} // namespace taskwarden
