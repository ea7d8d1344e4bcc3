// The Windows installer's edit of PATH (packaging/path_edit.h), on plain
// strings: the install adds its folder as one whole entry at the end, the
// uninstall takes that entry out, and every other character stays.
#include <gtest/gtest.h>

#include <string>

#include "path_edit.h"

namespace {

const std::string folder = "C:\\Program Files\\exercises";

struct Edit {
    const char* name;
    std::string before, after_add;
};

void PrintTo(const Edit& e, std::ostream* os) { *os << e.name; }

class PathEdit : public testing::TestWithParam<Edit> {};

// The install gives after_add, and the uninstall then gives before back.
TEST_P(PathEdit, AddThenRemove) {
    const Edit& e = GetParam();
    const std::string added = path_edit::added(e.before, folder);
    EXPECT_EQ(added, e.after_add);
    EXPECT_EQ(path_edit::removed(added, folder), e.before);
    EXPECT_EQ(path_edit::added(added, folder), added) << "a second install adds nothing";
}

std::string long_path(std::size_t n) {
    std::string s = "%SystemRoot%\\system32;%SystemRoot%";
    for (int i = 0; s.size() < n; i++) s += ";C:\\Tools\\tool" + std::to_string(i) + "\\bin";
    return s;
}

const std::string thirty_thousand = long_path(30000);

INSTANTIATE_TEST_SUITE_P(
    Installer, PathEdit,
    testing::Values(Edit{"empty", "", folder},
                    Edit{"unexpanded_entries", "%SystemRoot%\\system32;%SystemRoot%",
                         "%SystemRoot%\\system32;%SystemRoot%;" + folder},
                    Edit{"trailing_semicolon", "C:\\a;", "C:\\a;;" + folder},
                    Edit{"empty_entries", "C:\\a;;C:\\b", "C:\\a;;C:\\b;" + folder},
                    Edit{"semicolon_alone", ";", ";;" + folder},
                    // a longer or shorter folder of the same start is another entry
                    Edit{"a_folder_below_it", folder + "\\bin", folder + "\\bin;" + folder},
                    Edit{"a_prefix_of_it", "C:\\Program Files", "C:\\Program Files;" + folder},
                    Edit{"thirty_thousand_characters", thirty_thousand, thirty_thousand + ";" + folder}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

// Where the folder is on PATH already, the install leaves PATH as it is.
TEST(PathEditAdd, FolderThereAlready) {
    for (const std::string& path : {folder, "C:\\a;" + folder, folder + ";C:\\a", "C:\\a;" + folder + ";"})
        EXPECT_EQ(path_edit::added(path, folder), path) << path;
}

// The uninstall takes out one whole entry, the last, and a ; beside it.
TEST(PathEditRemove, OneWholeEntry) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder, ""},
        {folder + ";C:\\a", "C:\\a"},
        {"C:\\a;" + folder + ";C:\\b", "C:\\a;C:\\b"},
        {folder + ";C:\\a;" + folder, folder + ";C:\\a"},
        {"C:\\a;" + folder + ";", "C:\\a;"},
        {";" + folder, ""},
        {"C:\\a", "C:\\a"},
        {"", ""},
        {folder + "x;" + folder + "\\", folder + "x;" + folder + "\\"},
    };
    for (const auto& [path, left] : cases) EXPECT_EQ(path_edit::removed(path, folder), left) << path;
}

// The helper edits the registry's wide strings.
TEST(PathEditWide, SameAsPlain) {
    const std::wstring wide = L"%SystemRoot%;C:\\a;", wide_folder = L"C:\\Program Files\\exercises";
    EXPECT_EQ(path_edit::added(wide, wide_folder), wide + L";" + wide_folder);
    EXPECT_EQ(path_edit::removed(wide + L";" + wide_folder, wide_folder), wide);
}

}  // namespace
