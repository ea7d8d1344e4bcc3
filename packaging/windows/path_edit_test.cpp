// The Windows installer's edit of PATH (packaging/windows/path_edit.h), on plain
// strings: the install adds its folder as one whole entry at the end, the
// uninstall takes that entry out, and every other character stays; a
// folder that cannot be one entry, or a PATH that would grow too long, is
// left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "path_edit.h"

namespace {

using path_edit::Added;

const std::string folder = "C:\\Program Files\\exercises";

std::string long_path(std::size_t n) {
    std::string s = "%SystemRoot%\\system32;%SystemRoot%";
    for (int i = 0; s.size() < n; i++) s += ";C:\\Tools\\tool" + std::to_string(i) + "\\bin";
    return s.substr(0, n);
}

const std::string thirty_thousand = long_path(30000);
// a PATH to which the folder and its ; add up to exactly the longest value Windows takes
const std::string just_short_enough = long_path(path_edit::longest - 1 - folder.size());

struct Edit {
    const char* name;
    std::string before, after_add;
};

void PrintTo(const Edit& e, std::ostream* os) { *os << e.name; }

class PathEdit : public testing::TestWithParam<Edit> {};

// The install gives after_add, and the uninstall then gives before back.
TEST_P(PathEdit, AddThenRemove) {
    const Edit& e = GetParam();
    std::string path = e.before;
    EXPECT_EQ(path_edit::add(path, folder, true), Added::appended);
    EXPECT_EQ(path, e.after_add);
    const std::string added = path;
    EXPECT_EQ(path_edit::add(path, folder, true), Added::there_already) << "a second install adds nothing";
    EXPECT_EQ(path, added);
    EXPECT_TRUE(path_edit::remove(path, folder));
    EXPECT_EQ(path, e.before);
}

INSTANTIATE_TEST_SUITE_P(
    Installer, PathEdit,
    testing::Values(Edit{"empty", "", folder},
                    Edit{"unexpanded_entries", "%SystemRoot%\\system32;%SystemRoot%",
                         "%SystemRoot%\\system32;%SystemRoot%;" + folder},
                    Edit{"trailing_semicolon", "C:\\a;", "C:\\a;;" + folder},
                    Edit{"empty_entries", "C:\\a;;C:\\b", "C:\\a;;C:\\b;" + folder},
                    Edit{"semicolon_alone", ";", ";;" + folder},
                    Edit{"non_ascii_entries", "C:\\\xC3\x9C" "bungen;D:\\\xE6\x95\xB0\xE6\x8D\xAE",
                         "C:\\\xC3\x9C" "bungen;D:\\\xE6\x95\xB0\xE6\x8D\xAE;" + folder},
                    // a longer or shorter folder of the same start is another entry
                    Edit{"a_folder_below_it", folder + "\\bin", folder + "\\bin;" + folder},
                    Edit{"a_prefix_of_it", "C:\\Program Files", "C:\\Program Files;" + folder},
                    // entries are compared as they are written, case and all
                    Edit{"other_case", "c:\\program files\\EXERCISES", "c:\\program files\\EXERCISES;" + folder},
                    Edit{"thirty_thousand_characters", thirty_thousand, thirty_thousand + ";" + folder},
                    Edit{"just_short_enough", just_short_enough, just_short_enough + ";" + folder}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

// What the install does with PATH (before) where it adds nothing: PATH
// stays as it was, and the result says why.
struct Kept {
    const char* name;
    std::string before, folder;
    bool expands;
    Added result;
};

void PrintTo(const Kept& k, std::ostream* os) { *os << k.name; }

class PathEditKept : public testing::TestWithParam<Kept> {};

TEST_P(PathEditKept, PathAsItWas) {
    const Kept& k = GetParam();
    std::string path = k.before;
    EXPECT_EQ(path_edit::add(path, k.folder, k.expands), k.result);
    EXPECT_EQ(path, k.before);
}

INSTANTIATE_TEST_SUITE_P(
    Installer, PathEditKept,
    testing::Values(Kept{"alone", folder, folder, true, Added::there_already},
                    Kept{"last", "C:\\a;" + folder, folder, true, Added::there_already},
                    Kept{"first", folder + ";C:\\a", folder, true, Added::there_already},
                    Kept{"before_a_trailing_semicolon", "C:\\a;" + folder + ";", folder, true, Added::there_already},
                    Kept{"twice", folder + ";C:\\a;" + folder, folder, false, Added::there_already},
                    Kept{"there_in_a_path_too_long", long_path(40000) + ";" + folder, folder, true, Added::there_already},
                    Kept{"semicolon", "C:\\x", "C:\\a;b\\ex", false, Added::semicolon},
                    Kept{"semicolon_at_the_end", "C:\\x", "C:\\ex;", true, Added::semicolon},
                    Kept{"semicolon_into_an_empty_path", "", "C:\\a;b", true, Added::semicolon},
                    Kept{"percent_expanded", "%SystemRoot%", "C:\\100%\\ex", true, Added::percent},
                    Kept{"a_variable_expanded", "C:\\x", "%USERPROFILE%\\ex", true, Added::percent},
                    Kept{"one_character_too_long", long_path(path_edit::longest - folder.size()), folder, true,
                         Added::too_long},
                    Kept{"too_long_already", long_path(40000), folder, true, Added::too_long}),
    [](const testing::TestParamInfo<Kept>& info) { return std::string(info.param.name); });

// A % is an ordinary character where PATH is not expanded (REG_SZ).
TEST(PathEditAdd, PercentWhereNotExpanded) {
    std::string path = "C:\\x";
    EXPECT_EQ(path_edit::add(path, std::string("C:\\100%\\ex"), false), Added::appended);
    EXPECT_EQ(path, "C:\\x;C:\\100%\\ex");
}

// The uninstall takes out one whole entry, the last, and a ; beside it;
// where the folder is no entry, PATH stays as it was.
TEST(PathEditRemove, OneWholeEntry) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder, ""},
        {folder + ";C:\\a", "C:\\a"},
        {"C:\\a;" + folder + ";C:\\b", "C:\\a;C:\\b"},
        {folder + ";C:\\a;" + folder, folder + ";C:\\a"},
        {"C:\\a;" + folder + ";", "C:\\a;"},
        {";" + folder, ""},
        {folder + ";", ""},
        {";" + folder + ";", ";"},
    };
    for (const auto& [before, after] : cases) {
        std::string path = before;
        EXPECT_TRUE(path_edit::remove(path, folder)) << before;
        EXPECT_EQ(path, after) << before;
    }
    for (const std::string& before : {std::string("C:\\a"), std::string(), folder + "x;" + folder + "\\",
                                     std::string("c:\\program files\\exercises")}) {
        std::string path = before;
        EXPECT_FALSE(path_edit::remove(path, folder)) << before;
        EXPECT_EQ(path, before);
    }
}

// The uninstall takes out the last entry that names its folder by any
// spelling, here case and a "\" at the end.
TEST(PathEditRemove, AnySpelling) {
    auto names = [](const std::string& e) {
        std::string x;
        for (char c : e) x += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!x.empty() && x.back() == '\\') x.pop_back();
        return x == "c:\\program files\\exercises";
    };
    std::string path = "C:\\a;c:\\program files\\EXERCISES\\;C:\\b";
    EXPECT_TRUE(path_edit::remove_if(path, names));
    EXPECT_EQ(path, "C:\\a;C:\\b");
    EXPECT_FALSE(path_edit::remove_if(path, names));
    EXPECT_EQ(path, "C:\\a;C:\\b");
}

// A drive's root is named with its backslash; every other folder as it is.
TEST(PathEditEntry, DriveRoot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:", "C:\\"}, {"d:", "d:\\"}, {"C:\\", "C:\\"}, {"C:\\a", "C:\\a"}, {"\\\\server\\share", "\\\\server\\share"},
    };
    for (const auto& [folder_given, named] : cases) EXPECT_EQ(path_edit::entry(folder_given), named) << folder_given;
}

// The helper edits the registry's wide strings.
TEST(PathEditWide, SameAsPlain) {
    const std::wstring wide = L"%SystemRoot%;C:\\a;", wide_folder = L"C:\\Program Files\\exercises";
    std::wstring path = wide;
    EXPECT_EQ(path_edit::add(path, wide_folder, true), Added::appended);
    EXPECT_EQ(path, wide + L";" + wide_folder);
    EXPECT_EQ(path_edit::add(path, std::wstring(L"C:\\a;b"), false), Added::semicolon);
    EXPECT_TRUE(path_edit::remove(path, wide_folder));
    EXPECT_EQ(path, wide);
    EXPECT_EQ(path_edit::entry(std::wstring(L"C:")), L"C:\\");
}

}  // namespace
