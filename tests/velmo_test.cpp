#include "reading.h"

namespace {

const Program velmo{"velmo", "velmo.inp", "velmo.out", Program::one_number, false, file("97\n"), "YES",
                    file("\n\n  \x1B" "7\n"), "velmo:velmo.inp:3: the number is not an integer: \"\\x1B7\"\n"};

// velmo's verdict on the number of a reading case
std::optional<std::string> verdict(const std::vector<long long>& numbers) {
    if (numbers.empty()) return "";
    for (long long i = 2; i * i <= numbers[0]; i++)
        if (numbers[0] % i == 0) return "NO";
    return "YES";
}

const std::vector<Row> rows = {
    {"zero", file("0\n"), 0, "YES", ""},
    {"one", file("1\n"), 0, "YES", ""},
    {"two", file("2\n"), 0, "YES", ""},
    {"three", file("3\n"), 0, "YES", ""},
    {"minus_six", file("-6\n"), 0, "YES", ""},
    {"smallest_integer_alone", file("-2147483648\n"), 0, "YES", ""},
    {"four", file("4\n"), 0, "NO", ""},
    {"square_root_itself_is_tried", file("49\n"), 0, "NO", ""},
    {"prime_97", file("97\n"), 0, "YES", ""},
    before({"prime_97_in_a_fresh_folder", file("97\n"), 0, "YES", ""}, Before::nothing),
    {"seven_times_thirteen", file("91\n"), 0, "NO", ""},
    {"smallest_prime_above_46340_squared", file("2147395609\n"), 0, "YES", ""},
    // 46337 is the largest prime whose square is an Integer
    {"square_of_46337", file("2147117569\n"), 0, "NO", ""},
    {"largest_integer", file("2147483647\n"), 0, "YES", ""},
    {"second_value_is_never_read", file("9 7\n"), 0, "NO", ""},
    {"text_after_the_number_is_never_read", file("13 not read"), 0, "YES", ""},
    // 25, whose digits alone give YES, shows a digit lost to the interrupted read
    interrupted({"interrupted_first_read_of_25", file("25"), 0, "NO", ""}, 1),
    // the read that finds the end of the file, right after the number
    interrupted({"interrupted_read_at_the_end", file("97"), 0, "YES", ""}, 2),
};

INSTANTIATE_TEST_SUITE_P(velmo, Run,
                         testing::ValuesIn(with(velmo, {rows, file_rows(velmo),
                                                        reading_rows(velmo, first_number_cases(), verdict)})),
                         case_name);

}  // namespace
